/*
 * Carries out what a hit does besides changing health: armour, knockback, pushed processes, extra
 * hits, stat bonuses and new projectiles. Each Apply receives one HitInstance and returns early
 * when its conditions are not met. The projectile effects share SOHitEffectSpawnProjectile::Apply,
 * which settles template, count and context before OnApply places the shots, at once for one kind
 * and in a routine a frame later for the other. Two effects keep state between hits: the smite in
 * static counters, the health-based bonus in a handle on the effect object.
 */
#include "combat/processes/hit_effects.h"

#include <algorithm>
#include <cmath>

#include "act/variables/act_var_behaviour.h"
#include "combat/processes/base_process.h"
#include "combat/processes/processor.h"
#include "combat/projectiles/projectile2.h"
#include "combat/space/unit_query.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/health/hp_change_mods.h"
#include "combat/units/health/knockback_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/so_hit.h"
#include "core/game_util.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/tasks/task_manager.h"
#include "core/util/vector_util.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "fx/effects/fx_manager.h"

QUOR_ENUM(SOHitEffectNova2::Angle, WorldNorth, HitDirection);
QUOR_REGISTER(SOHitEffectArmourChange) {
    QUOR_FIELDS(m_ArmourChangeModifier, m_ArmourValue, m_ArmourValueIsPercent);
}
QUOR_REGISTER(SOHitEffectKnockback) {
    QUOR_FIELDS(m_Power, m_Distance);
}
QUOR_REGISTER(SOHitEffectPushProcesss) {
    QUOR_FIELDS(m_RequiredProperty, m_RestrictedProperty, m_Process, m_ProcessCount, m_Results);
}
QUOR_REGISTER(SOHitEffectSmite) {
    QUOR_FIELDS(m_Hit, m_RequiredProperty, m_OnHitFX, m_Hits, m_Tries);
}
QUOR_REGISTER(SOHitEffectSpawnProjectile) {
    type.Abstract();
    QUOR_FIELDS(m_RequiredProperty, m_OverrideProjectile, m_ProjectileSpawnCount);
}
QUOR_REGISTER(SOHitEffectNova) {
    QUOR_FIELDS(m_OnlySpawnOnDeath, m_InferStartAngle, m_StartAngle, m_SpawnSource);
}
QUOR_REGISTER(SOHitEffectNova2) {
    QUOR_FIELDS(m_RequireResults, m_RequireInitialHit, m_OverrideHit, m_AngleRelativeTo, m_AngleOffset, m_Arc,
                m_SpawnSource);
}
QUOR_REGISTER(SOHitEffectHitSelf) {
    QUOR_FIELDS(m_RequiredResult, m_Hit);
}
QUOR_REGISTER(SOHitEffectModifyStatBelowHealth) {
    QUOR_FIELDS(m_StatToModify, m_ModType, m_ScaleBelowHealthStat, m_ScalePerMissingHealthPercentStat);
}
QUOR_REGISTER(SOHitChainProjectile) {
    QUOR_FIELDS(m_RequiredProperty, m_Projectile, m_Hit, m_SpawnSource, m_Radius, m_TimerVar, m_Cooldown);
}

namespace {
// The tolerance for comparing a health share with 1 and an arc in degrees with 360.
constexpr float EPSILON = 0.00001f;

// No property means no demand and passes. A named property fails on a hit without info.
bool HasProperty(const HitInstance& hit, const Ref<SOHitProperty>& property) {
    return !property || (hit.Info() && hit.Info()->Properties().Contains(property));
}

/// How far from a unit's centre a projectile that leaves it starts.
float SpawnDistance(Vector2 extents) {
    // At least 1, so that small units still get a gap: extents of 0.5 and 0.8 give 1, extents of
    // 0.5 and 2 give 2.
    return std::max({1.0f, extents.x, extents.y});
}

/// At the unit's motion root, not parented, ending by itself.
void ShowEffect(const Ref<engine::SceneObject>& effect, const CombatUnit& unit) {
    if (effect) Core::FXManager::Spawn(effect, GameUtil::GetMotionRoot(unit.GetTransform()), false, true);
}
} // namespace

// The giver's stats must be present although the amount itself is read from the taker's. The value
// goes through the optional modifier before it reaches the health component, which reports the
// real change back through the last argument.
void SOHitEffectArmourChange::Apply(HitInstance& hit) {
    if (!hit.HasResult(HitResult::Hit)) {
        Core::DebugUtil::Log(QuorDebugOptions::LogsHealth, Name(), " SOHitEffectArmourChange.Apply() skipped ",
                             hit.ToString());
        return;
    }
    if (!hit.GiverStats()) {
        Core::DebugUtil::Error(Name(), ": SOHitEffectArmourChange.Apply() ", hit.ToString(),
                               " has no stats, can't apply damage");
        return;
    }
    float value = GetDeltaArmour(hit);
    if (m_ArmourChangeModifier) value = m_ArmourChangeModifier->Apply(value, hit);
    HealthBehaviour& health = *hit.Taker()->GetHealth();
    float change = 0;
    if (m_ArmourValueIsPercent) {
        health.SetArmourPercent(value, change);
    } else {
        health.SetArmour(value, change);
    }
    // Armour that did not rise leaves no trace in the hit's results.
    if (change > 0) hit.AddResultDeltaHP(change, value);
    Core::DebugUtil::Log(QuorDebugOptions::LogsHealth, Name(), " SOHitEffectArmourChange.Apply() ",
                         engine::ToString(change), " ", hit.ToString());
}

// Read from the taker's stats and held at zero or more before the modifier sees it.
float SOHitEffectArmourChange::GetDeltaArmour(HitInstance& hit) {
    return std::max(0.0f, m_ArmourValue.GetValue(hit.Taker()->Stats()));
}

// A taker without a knockback component is left as it is.
void SOHitEffectKnockback::Apply(HitInstance& hit) {
    if (!hit.HasResult(HitResult::Hit)) return;
    if (const Ref<KnockbackBehaviour> knockback = hit.Taker()->GetSharedComponent<KnockbackBehaviour>())
        knockback->ApplyKnockback(hit, m_Power, m_Distance);
}

// Takes its answer from the pushed process; with no process set it counts as harmless.
bool SOHitEffectPushProcesss::IsHostile() const {
    return m_Process && m_Process->IsHostile();
}

void SOHitEffectPushProcesss::Apply(HitInstance& hit) {
    if (!m_Process || !hit.HasResult(HitResult::Hit) || !HasProperty(hit, m_RequiredProperty)) return;
    // The null test has to come first: HasProperty passes for a missing property, so without it an
    // effect that restricts nothing would stop here on every hit.
    if (m_RestrictedProperty && HasProperty(hit, m_RestrictedProperty)) return;
    const Ref<::Processor>& processor = hit.Taker()->Processor();
    if (!processor) return;
    bool pushed = false;
    // A count of zero or less pushes nothing. The processor may turn a push down, and the
    // remaining ones are still tried.
    for (int i = 0; i < m_ProcessCount.GetValue(hit.GiverStats()); ++i) {
        if (processor->PushProcess(hit.Context(), m_Process)) pushed = true;
    }
    // One accepted push is enough, and the results are added once however many went through.
    if (pushed && m_Results != HitResult::None) hit.AddResult(m_Results);
}

// Works like drawing lots without putting them back: the chance of a strike is the strikes left
// over the tries left in the window. With 2 strikes in 20 tries and none struck after 15, the
// chance is 2 in 5; once the tries left equal the strikes left, each one strikes. The counters are
// static, so they carry over between units and effects.
void SOHitEffectSmite::Apply(HitInstance& hit) {
    if (!hit.HasResult(HitResult::Hit) || !HasProperty(hit, m_RequiredProperty)) return;
    const CombatUnit& taker = *hit.Taker();
    // Takers below full health return here without using up a try.
    if (std::abs(taker.GetHealth()->GetPercent() - 1) > EPSILON) return;
    const Ref<AppliedStats> stats = hit.GiverStats();
    const int tries = std::max(m_Tries.GetValue(stats), 1);
    const int hits = m_Hits.GetValue(stats);
    // A negative count marks counters that were just reset. Starting halfway shortens the first
    // window: 20 tries begin at 10, which leaves 10.
    if (s_TryCount < 0) s_TryCount = tries / 2;
    // Smites of different sizes share the counters: one may find them past its own window, which then starts anew.
    if (s_TryCount >= tries) s_TryCount = s_HitCount = 0;
    const int draw = engine::Random::Range(0, std::max(tries - s_TryCount, 1));
    if (draw < hits - s_HitCount) {
        ++s_HitCount;
        ShowEffect(m_OnHitFX, taker);
        if (m_Hit) {
            // The extra hit gets a context of its own, built from giver, stats and team, and lands
            // at the location of the first hit.
            HitInstance::Apply(::HitContext(hit.Giver(), stats, hit.GiverTeam()), *hit.Taker(), m_Hit,
                               hit.GetHitLocation());
        }
    }
    // Every try at full health counts, struck or not. The last one of the window clears both
    // counters for the next.
    if (++s_TryCount >= tries) s_TryCount = s_HitCount = 0;
}

// Picks the template in order: the effect's own, then the source of the projectile that delivered
// the hit. A hit that no projectile delivered therefore needs an override, or it ends in the error
// below.
void SOHitEffectSpawnProjectile::Apply(HitInstance& hit) {
    if (!hit.HasResult(HitResult::Hit) || !HasProperty(hit, m_RequiredProperty)) return;
    const Ref<Projectile2>& delivering = hit.Context().Projectile();
    Ref<Projectile2> projectile = m_OverrideProjectile;
    if (!projectile && delivering) projectile = delivering->Source();
    if (!projectile) {
        Core::DebugUtil::Error(Name(),
                               " SOHitEffectSpawnProjectile.GetProjectilePrefab() Override projectile and hit "
                               "context projectile are both null");
        return;
    }
    const int count = m_ProjectileSpawnCount.GetValue(hit.GiverStats());
    // From here on the count is at least 1, which the divisions by count in the OnApply steps rely
    // on.
    if (count < 1) return;
    if (delivering) return OnApply(hit, projectile, count, delivering->Context());
    OnApply(hit, projectile, count, ProjectileContext(hit.Context()));
}

// Places the ring at once, within the hit. The death test sees the taker's health as it is now, so
// damage from the same hit counts only if it has been applied already.
void SOHitEffectNova::OnApply(HitInstance& hit, const Ref<Projectile2>& projectile, int count,
                              const ProjectileContext& context) {
    if (!hit.Context().IsInitialHit()) return;
    CombatUnit& taker = *hit.Taker();
    if (m_OnlySpawnOnDeath && !taker.GetHealth()->IsDead()) return;
    const Vector3 hitDirection = hit.GetHitLocation().Direction;
    // Degrees in the ground plane, with 0 along x and 90 along z, matching the cosine and sine
    // below. When inferred, the first projectile carries on in the direction of the hit.
    float angle = m_InferStartAngle ? std::atan2(hitDirection.z, hitDirection.x) * engine::Rad2Deg
                                    : m_StartAngle.GetValue(hit.GiverStats());
    const Vector3 center = taker.GetCenter();
    const float distance = SpawnDistance(taker.GetExtents());
    for (int i = 0; i < count; ++i) {
        const float radians = angle * engine::Deg2Rad;
        const Vector3 direction{std::cos(radians), 0, std::sin(radians)};
        Projectile2::Create(projectile, context, m_SpawnSource, direction, center + direction * distance, hit.Info(),
                            nullptr, 0, Projectile2::SubProjectileType::Sub);
        // Four projectiles from 0 leave at 0, 90, 180 and 270 degrees.
        angle += 360.0f / static_cast<float>(count);
    }
}

namespace {
/// A frame after the hit, so that the hit's own road is over before the projectiles leave.
Routine SpawnNova2(Ref<Projectile2> projectile, ProjectileContext context, Ref<SOProjectileSpawnSource> spawnSource,
                   Ref<SOHit> hit, Vector3 forward, Vector3 center, float distance, float offset, float arc,
                   int count) {
    // The routine outlives the call that started it, so its parameters are taken by value and the
    // context is copied before the wait. The copy's stats are disposed of at the end, after the
    // last projectile has been created from it.
    ProjectileContext copy = context.Copy();
    co_await engine::NextFrame{};
    Core::Util::NormalizeXZ(forward, true);
    // Centres the arc on the offset: an arc of 90 at offset 0 starts at -45.
    offset -= arc / 2;
    // A full circle divides by the count, since its two ends meet and would otherwise both get a
    // projectile: four over 360 leave at -180, -90, 0 and 90. A partial arc divides by the gaps:
    // three over 90 leave at -45, 0 and 45.
    const bool full = std::abs(arc - 360) < EPSILON || arc > 360;
    // A single projectile over a partial arc leaves along its middle.
    const float step = full ? arc / static_cast<float>(count) : count > 1 ? arc / static_cast<float>(count - 1) : 0;
    // Takes back the shift made above, as a step of 0 would leave the projectile on the arc's
    // edge.
    if (!full && count == 1) offset += arc / 2;
    for (int i = 0; i < count; ++i) {
        const float yaw = step * static_cast<float>(i) + offset;
        const Vector3 direction = engine::Normalized(engine::AngleAxis(yaw, engine::Axis::Up) * forward);
        Projectile2::Create(projectile, copy, spawnSource, direction, center + direction * distance, hit, nullptr, 0,
                            Projectile2::SubProjectileType::Sub);
    }
    copy.HitContext.DisposeStats();
}
} // namespace

// Reads everything it needs from the hit now and hands the routine values only, because the hit
// need not exist any more a frame later. The ring is thus centred on where the taker stood when it
// was hit.
void SOHitEffectNova2::OnApply(HitInstance& hit, const Ref<Projectile2>& projectile, int count,
                               const ProjectileContext& context) {
    // A value below 1 asks for no results.
    if (m_RequireResults >= 1 && !hit.HasResults(m_RequireResults)) return;
    if (m_RequireInitialHit && !hit.Context().IsInitialHit()) return;
    const Ref<AppliedStats> stats = hit.GiverStats();
    const CombatUnit& taker = *hit.Taker();
    const Vector3 forward =
        m_AngleRelativeTo == Angle::HitDirection ? hit.GetHitLocation().Direction : engine::Axis::Forward;
    Core::TaskManager::Instance()->StartRoutine(SpawnNova2(
        projectile, context, m_SpawnSource, m_OverrideHit ? m_OverrideHit : hit.Info(), forward, taker.GetCenter(),
        SpawnDistance(taker.GetExtents()), m_AngleOffset.GetValue(stats), m_Arc.GetValue(stats), count));
}

void SOHitEffectHitSelf::Apply(HitInstance& hit) {
    const Ref<CombatUnit>& giver = hit.Giver();
    if (!m_Hit || !giver) return;
    // SOHitEffectHPChange::Apply adds DeathBlow, the default here, so the damage has to be applied
    // before this effect for its kill to be noticed.
    if (m_RequiredResult != HitResult::None && !hit.HasResult(m_RequiredResult)) return;
    const Ref<engine::Transform>& transform = giver->GetTransform();
    // The new hit runs from the giver to itself, at its own position and along its own axes.
    HitInstance::Apply(::HitContext(*giver), *giver, m_Hit,
                       HitLocation(giver->GetPosition(), transform->Forward(), transform->Up()));
}

// Works the bonus out afresh on each call, whether or not the hit landed. The scales are read from
// the stats of the hit, while the bonus goes onto the giver's live stats.
void SOHitEffectModifyStatBelowHealth::Apply(HitInstance& hit) {
    const Ref<CombatUnit>& giver = hit.Giver();
    if (!giver) return;
    const Ref<AppliedStats> live = giver->Stats();
    // The earlier bonus comes off before health is looked at, so that the returns below leave the
    // handle empty and the new bonus replaces the old one.
    if (m_ModHandle && m_StatToModify && live) live->RemoveMod(*m_StatToModify, *m_ModHandle);
    m_ModHandle.reset();
    if (!m_StatToModify || !live || !giver->GetHealth()) return;
    const Ref<AppliedStats> stats = hit.GiverStats();
    const float below = m_ScaleBelowHealthStat.GetValue(stats);
    const float perPercent = m_ScalePerMissingHealthPercentStat.GetValue(stats);
    const float health = giver->GetHealth()->GetPercent();
    if (below <= 0 || perPercent <= 0 || health > below) return;
    // The factor 100 turns the missing share into percent points: with a threshold of 0.2, 0.01
    // per point and health at 0.05, the bonus is 0.01 * 100 * 0.15 = 0.15. Health exactly at the
    // threshold gives 0 and no bonus.
    const float value = perPercent * 100 * (below - health);
    if (value <= 0) return;
    m_ModHandle = live->ModifyStat(*m_StatToModify, m_ModType, value, AppliedStatMod::ModSource::HitEffect);
}

void SOHitChainProjectile::Apply(HitInstance& hit) {
    if (!hit.HasResult(HitResult::Hit) || !HasProperty(hit, m_RequiredProperty) || !m_Projectile) return;
    const Ref<CombatUnitManager> manager = CombatUnitManager::Get();
    if (!manager) return;
    const Ref<AppliedStats> stats = hit.GiverStats();
    CombatUnit& taker = *hit.Taker();
    const Vector3 center = taker.GetCenter();
    UnitQuery& query = manager->GetQuery();
    query.ValidTarget();
    query.SetTeam(taker.GetTeam());
    query.SetCollisionType(UnitQuery::CollisionType::Root);
    // The taker's extent is added so that the radius counts from its edge: 5 with an extent of 0.5
    // searches 5.5 from the centre.
    query.SetRadius(m_Radius.GetValue(stats) + taker.GetExtents().x, center);
    // The taker is on the team being searched and stands at its centre, so it has to be left out
    // by id.
    query.AddIgnoreID(taker.GetID());
    const UnitQuery::UnitList found = query.Query(0);
    const float cooldown = m_Cooldown.GetValue(stats);
    for (const Ref<CombatUnit>& unit : found) {
        // The timer lives on the ally, so effects that use the same variable share its cooldown.
        // Without a variable or with a cooldown of 0, each ally found gets a projectile on every
        // hit.
        if (cooldown > 0 && m_TimerVar) {
            const Ref<ActVarBehaviour> vars = ActVarBehaviour::Get(*unit->GetSceneObject());
            if (vars->GetTime(m_TimerVar) < cooldown) continue;
            vars->StartTimer(m_TimerVar);
        }
        // Starts at the taker's centre with the ally as its target, and delivers this effect's own
        // hit, not the one that set it off.
        Projectile2::Create(m_Projectile, ProjectileContext(hit.Context()), m_SpawnSource, unit->GetCenter() - center,
                            center, m_Hit, unit, 0, Projectile2::SubProjectileType::Original);
    }
}
