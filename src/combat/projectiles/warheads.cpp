/*
 * Implements the payloads that a projectile's triggers deploy: hits, effects, hit boxes, follow-up
 * projectiles, pickups and traps. Tuning comes from the trigger's value list, what was met comes
 * from the trigger context, and the returned bool tells the base class whether the warhead counts
 * as deployed. Follow-up projectiles go through one helper and are given a ProjectileContext,
 * whose counters limit bounces, pierces and ricochets along a chain. Order within an update
 * matters: pierce gives way to a ricochet deployed before it, and boomerang to a bounce. Warheads
 * are shared, so state of a flight stays in its context or, for pickups, in a map keyed by
 * projectile.
 */
#include "combat/projectiles/warheads.h"

#include <algorithm>

#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/projectile_so.h"
#include "combat/space/hit_box.h"
#include "combat/space/unit_query.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/so_hit.h"
#include "core/debug/debug_draw.h"
#include "core/game_util.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/services/director.h"
#include "core/util/vector_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "fx/effects/fx_manager.h"
#include "game/game_util.h"
#include "rooms/traps/trap.h"
#include "run/chapter_director.h"
#include "run/loot/loot_manager.h"
#include "run/room_locks.h"

// These kinds register no fields of their own: their tunables live in each trigger's value list,
// and the pickup's map of locks is run-time state.
QUOR_REGISTER(WarheadBasicHit) {}
QUOR_REGISTER(WarheadEmpty) {}
QUOR_REGISTER(WarheadHitBox) {}
QUOR_REGISTER(WarheadBounce) {}
QUOR_REGISTER(WarheadPierce) {}
QUOR_REGISTER(WarheadRicochet) {}
QUOR_REGISTER(WarheadBoomerang) {}
QUOR_REGISTER(WarheadNova) {}
QUOR_REGISTER(WarheadItem) {}
QUOR_REGISTER(WarheadDeployTrap) {}

/// The gate lock of one flight of an item pickup.
class ItemGateLock : public IGateLock {};

using Core::Util::VectorXZ;
using ModType = AppliedStatMod::ModType;
using ModSource = AppliedStatMod::ModSource;

namespace {
// Serves both as the smallest ricochet reach that counts and as a nudge added to the pierce
// distance.
constexpr float EPSILON = 0.00001f;

// Takes the vector by value because NormalizeXZ works in place; the caller's vector stays as it
// was.
Vector3 FlatNormalized(Vector3 v) {
    Core::Util::NormalizeXZ(v);
    return v;
}

/// An effect of the pool that ends by itself, at a place in the world.
void ShowEffect(const Ref<engine::SceneObject>& effect, Vector3 position, Quaternion rotation) {
    if (effect) Core::FXManager::Spawn(effect, position, rotation, nullptr, true);
}

// Null for an unset object. The boomerang then falls back to the shot's own source, while the nova
// refuses to deploy.
Ref<Projectile2> ProjectileOf(const Ref<engine::SceneObject>& object) {
    return object ? object->GetComponent<Projectile2>() : nullptr;
}

// Tolerates null, so the result of CreateCopy can be passed straight on.
void ScaleDamage(const Ref<Projectile2>& created, float scale) {
    if (created && created->Stats())
        created->Stats()->ModifyStat(CoreUnitStat::DmgScaleAbilities, ModType::MultiplySumIfPositive, scale,
                                     ModSource::Ability);
}

// Makes the follow-up with the spawn source of the warhead that asks for it. A null source gives
// null, not an error.
Ref<Projectile2> CreateCopy(const Ref<Projectile2>& source, const ProjectileContext& context, const Warhead& warhead,
                            Vector3 forward, Vector3 position, const Ref<SOHit>& hit, const Ref<CombatUnit>& target,
                            Projectile2::SubProjectileType kind) {
    if (!source) return nullptr;
    return Projectile2::Create(source, context, warhead.SpawnSource(), forward, position, hit, target, 0, kind);
}
} // namespace

// The base values go in first, so the destructor flag leads the list and the kind's own values
// follow; the other kinds keep this order.
void WarheadBasicHit::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    Warhead::AddEditorDefaultValues(list);
    list.push_back(FX_ON_HIT);
}

bool WarheadBasicHit::OnDeployPayload(Projectile2& projectile, const SODefinableValues& values,
                                      ProjectileTriggerContext& context, const std::string&) {
    const Vector3 forward = projectile.GetTransform()->Forward();
    // Walks a copy of the list, so that a hit whose consequences change m_UnitsHit cannot
    // invalidate the loop.
    for (const Ref<CombatUnit>& unit : std::vector(context.m_UnitsHit)) {
        if (!unit) continue;
        ShowEffect(values.GetSceneObject(FX_ON_HIT), unit->GetPosition(),
                   Core::Util::SafeLookRotation(unit->GetTransform()->Up()));
        // The effect above does not depend on this: a projectile without a hit still shows it on
        // each unit.
        if (projectile.Hit()) {
            HitInstance::Apply(projectile.HitContext(), *unit, projectile.Hit(),
                               HitLocation(unit->GetPosition(), forward, unit->GetTransform()->Up()));
        }
    }
    // True even when no unit was found, so a destructor ends the projectile either way.
    return true;
}

void WarheadEmpty::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    Warhead::AddEditorDefaultValues(list);
    list.push_back(FX);
}

bool WarheadEmpty::OnDeployPayload(Projectile2&, const SODefinableValues& values, ProjectileTriggerContext& context,
                                   const std::string&) {
    if (context.m_Hit) {
        ShowEffect(values.GetSceneObject(FX), context.m_Hit->point,
                   Core::Util::SafeLookRotation(context.m_Hit->normal));
    }
    return true;
}

void WarheadHitBox::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    Warhead::AddEditorDefaultValues(list);
    list.push_back(HIT);
    list.push_back(HIT_BOX);
}

bool WarheadHitBox::OnDeployPayload(Projectile2& projectile, const SODefinableValues& values,
                                    ProjectileTriggerContext& context, const std::string&) {
    const Ref<HitBox> hitBox = Cast<HitBox>(values.GetDataAsset(HIT_BOX));
    // Without a hit box nothing is evaluated, yet the warhead counts as deployed and may still end
    // the projectile.
    if (!hitBox) return true;
    const Ref<SOHit> hit = Cast<SOHit>(values.GetDataAsset(HIT));
    // Null when the trigger fired without a collision, or when the collision was with something
    // that is no unit.
    const Ref<CombatUnit> target = context.m_Hit ? context.m_Hit->unit : nullptr;
    const Ref<engine::Transform>& transform = projectile.GetTransform();
    // Flattening the forward keeps the box level with the ground even when the shot is diving or
    // climbing.
    hitBox->Evaluate(transform->Position(), FlatNormalized(transform->Forward()), hit, projectile.HitContext(), target,
                     nullptr);
    return true;
}

void WarheadBounce::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    Warhead::AddEditorDefaultValues(list);
    list.push_back(BOUNCE_COUNT);
}

int WarheadBounce::GetBounceCount(Projectile2& projectile, const SODefinableValues& values) const {
    return values.GetInt(BOUNCE_COUNT, projectile.Stats());
}

// Must run before the trigger deploys, because HasRemainingBounces reports an ID without an entry
// as an error. The first call for an ID starts from the zero that the map creates; another call on
// the same context adds to the budget and does not reset it.
void WarheadBounce::OnProjectilePlay(Projectile2& projectile, const SODefinableValues& values,
                                     const std::string& instanceID) {
    projectile.Context().BouncesMax[instanceID] += GetBounceCount(projectile, values);
}

// Budgets are kept per trigger instance ID, so two bounce triggers on one projectile do not use up
// each other's bounces.
bool WarheadBounce::HasRemainingBounces(Projectile2& projectile, const std::string& instanceID) const {
    ProjectileContext& context = projectile.Context();
    const auto max = context.BouncesMax.find(instanceID);
    if (max == context.BouncesMax.end()) {
        Core::DebugUtil::DevException(
            "WarheadBounce was triggered by an trigger instance ID that projectile.Context.BouncesMax, this should "
            "never happen.");
        return false;
    }
    // The count starts at zero on first use. With a maximum of 2, counts 0 and 1 pass and 2 is
    // refused, which gives two bounces.
    return context.BouncesCount[instanceID] < max->second;
}

bool WarheadBounce::OnDeployPayload(Projectile2& projectile, const SODefinableValues&,
                                    ProjectileTriggerContext& context, const std::string& instanceID) {
    // With nothing to bounce off, no copy is made and no budget is spent, but the warhead still
    // counts as deployed.
    if (!context.m_Hit) return true;
    ProjectileContext& own = projectile.Context();
    // The flag holds one shot to a single bounce even if several triggers fire; the budget limits
    // the chain.
    if (own.AlreadyBounced || !HasRemainingBounces(projectile, instanceID)) return false;
    // Mirrors the flight direction at the surface: a forward of (0.6, 0, -0.8) meeting the normal
    // (0, 0, 1) leaves along (0.6, 0, 0.8).
    const Vector3 direction = engine::Reflect(projectile.GetTransform()->Forward(), context.m_Hit->normal);
    // The copy starts half a length away from the contact point, along the new direction. For a
    // length of 1 and a contact at x = 5, a shot thrown back along -x starts at x = 4.5.
    const float offset = projectile.Source() ? projectile.Source()->TotalLength() / 2 : 0;
    // The order counts: the bounce is booked before the copy is created from this context and the
    // flag is set after it. Creation thus sees the spent bounce, but not the mark that this shot
    // has already bounced.
    ++own.BouncesCount[instanceID];
    CreateCopy(projectile.Source(), own, *this, direction, context.m_Hit->point + direction * offset, projectile.Hit(),
               nullptr, Projectile2::SubProjectileType::OriginalCopy);
    own.AlreadyBounced = true;
    return true;
}

void WarheadPierce::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    Warhead::AddEditorDefaultValues(list);
    list.insert(list.end(), {PIERCE_COUNT, DAMAGE_SCALE, KEEP_TARGET});
}

bool WarheadPierce::OnDeployPayload(Projectile2& projectile, const SODefinableValues& values,
                                    ProjectileTriggerContext& context, const std::string&) {
    // A ricochet deployed earlier in this update has already sent the shot on, so piercing as well
    // would double it. This works only if the ricochet comes first.
    if (context.DeployedWarhead<WarheadRicochet>() || context.m_UnitsHit.empty()) return false;
    const Ref<AppliedStats> stats = projectile.Stats();
    const int count = values.GetInt(PIERCE_COUNT, stats);
    // With the default count of 1, a shot with PierceCount 0 passes and its copy carries 1, so the
    // copy is refused at the next unit.
    if (count <= 0 || projectile.Context().PierceCount >= count) return false;
    const Ref<engine::Transform>& transform = projectile.GetTransform();
    const Vector3 forward = transform->Forward();
    const Vector3 position = transform->Position();
    const CombatUnit& first = *context.m_UnitsHit.front();
    const Vector3 center = first.GetCenter();
    // Distance to the unit's center measured along the flight, ignoring height. A center behind
    // the shot would give a negative value, which is clamped to 0 so that the copy is not sent
    // backwards by it.
    const float along = std::max(0.0f, engine::Dot(forward, VectorXZ(center - position)));
    // Twice that distance mirrors the shot through the unit: with the center 1.5 ahead, the copy
    // starts 3 ahead, apart from the two small corrections, and so comes out on the far side.
    const float distance = 2 * along + EPSILON - GameUtil::PROJECTILE_WALL_COLLISION_TEST_OFFSET;
    const Ref<CombatUnit> target = values.GetBool(KEEP_TARGET, stats) ? projectile.Target() : nullptr;
    // The count rises in a copy of the context, so the shot that is piercing now keeps its own.
    ProjectileContext copy = projectile.Context();
    ++copy.PierceCount;
    const Ref<Projectile2> created =
        CreateCopy(projectile.Source(), copy, *this, forward, position + forward * distance, projectile.Hit(), target,
                   Projectile2::SubProjectileType::OriginalCopy);
    ScaleDamage(created, values.GetFloat(DAMAGE_SCALE, stats));
    Core::DebugUtil::DrawCircle(QuorDebugOptions::DrawProjectiles, center, first.GetExtents().x, Color::Yellow,
                                Projectile2::DEBUG_DRAW_DURATION);
    return true;
}

void WarheadRicochet::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    Warhead::AddEditorDefaultValues(list);
    list.insert(list.end(), {PROJECTILE_COUNT, RICOCHET_COUNT, MAX_DISTANCE, DAMAGE_SCALE});
}

bool WarheadRicochet::OnDeployPayload(Projectile2& projectile, const SODefinableValues& values,
                                      ProjectileTriggerContext& context, const std::string&) {
    if (context.m_UnitsHit.empty()) return false;
    const Ref<AppliedStats> stats = projectile.Stats();
    // Only an initial hit fans out. Later ones send a single copy, so the number in flight does
    // not multiply: with a count of 3, each of the three copies sends on one, not three.
    const int spawnCount = projectile.HitContext().IsInitialHit() ? values.GetInt(PROJECTILE_COUNT, stats) : 1;
    const int ricochets = values.GetInt(RICOCHET_COUNT, stats);
    // The list of units already hit doubles as the counter. With the default of 3, lists of 0, 1
    // and 2 units pass and a list of 3 is refused.
    if (ricochets < 1 || projectile.Context().Ricochets.Count() >= ricochets) return false;
    const float reach = values.GetFloat(MAX_DISTANCE, stats);
    if (reach < EPSILON) return false;
    const Ref<CombatUnit> taker = context.m_UnitsHit.front();
    ProjectileContext copy = projectile.Context();
    // Must happen before the search: the taker stands at its center and would otherwise be the
    // nearest candidate itself. The addition goes into a copy, so the current shot's list stays
    // unchanged.
    copy.Ricochets.Add(taker->GetID());
    return PerformRicochet(projectile.Hit(), *taker, projectile.Source(), copy, values, spawnCount, reach);
}

bool WarheadRicochet::PerformRicochet(const Ref<SOHit>& hit, CombatUnit& taker, const Ref<Projectile2>& projectile,
                                      const ProjectileContext& context, const SODefinableValues& values, int spawnCount,
                                      float reach) {
    const Ref<CombatUnitManager> manager = CombatUnitManager::Get();
    if (!manager || !projectile) return false;
    const Vector3 center = taker.GetCenter();
    const float radius = taker.GetExtents().x;
    UnitQuery& query = manager->GetQuery();
    query.ValidTarget();
    query.SetEnemy(context.HitContext.GetTeam());
    query.SetCollisionType(UnitQuery::CollisionType::Root);
    // Reach counts from the edge of the taker, not its center: a radius of 0.5 and a reach of 5
    // search 5.5 around the center.
    query.SetRadius(radius + reach, center);
    // Leaves out the units that the chain has already hit, the taker among them.
    for (int i = 0; i < context.Ricochets.Count(); ++i) query.AddIgnoreID(context.Ricochets[i]);
    const UnitQuery::UnitList found = query.SortedQuery(center, spawnCount);
    // Finding nobody is a refusal, which leaves a pierce later in the same update free to act.
    if (found.empty()) return false;
    Core::DebugUtil::DrawCircle(QuorDebugOptions::DrawProjectiles, center, radius, Color::Yellow,
                                Projectile2::DEBUG_DRAW_DURATION);
    // Puts the copy's middle half a length outside the taker's radius, so it does not start inside
    // the unit it leaves. A radius of 0.5 and a length of 1 give 1 from the center, less the wall
    // test offset.
    const float offset = radius + projectile->TotalLength() / 2 - GameUtil::PROJECTILE_WALL_COLLISION_TEST_OFFSET;
    // Read once from the giver's stats in the hit context, since the projectile itself is not
    // passed in here; all copies get the same scale.
    const float scale = values.GetFloat(DAMAGE_SCALE, context.HitContext.GiverStats());
    for (const Ref<CombatUnit>& unit : found) {
        const Vector3 direction = FlatNormalized(unit->GetCenter() - center);
        const Ref<Projectile2> created = CreateCopy(projectile, context, *this, direction, center + direction * offset,
                                                    hit, unit, Projectile2::SubProjectileType::OriginalCopy);
        ScaleDamage(created, scale);
    }
    return true;
}

void WarheadBoomerang::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    Warhead::AddEditorDefaultValues(list);
    list.push_back(RETURN_PROJ);
    list.push_back(RETURN_HIT);
}

bool WarheadBoomerang::OnDeployPayload(Projectile2& projectile, const SODefinableValues& values,
                                       ProjectileTriggerContext& context, const std::string&) {
    const Ref<CombatUnit>& owner = projectile.Owner();
    // Needs a living reference to the owner to fly back to. A bounce deployed earlier in this
    // update takes precedence, so the shot does not both bounce and return.
    if (!owner || context.DeployedWarhead<WarheadBounce>()) return false;
    Ref<Projectile2> source = ProjectileOf(values.GetSceneObject(RETURN_PROJ));
    if (!source) source = projectile.Source();
    // The hit falls back separately from the projectile, so a trigger may replace either one
    // alone.
    Ref<SOHit> hit = Cast<SOHit>(values.GetDataAsset(RETURN_HIT));
    if (!hit) hit = projectile.Hit();
    const Vector3 position = projectile.GetTransform()->Position();
    // The owner is both the direction and the target. The context is passed on as it is: returning
    // uses up no bounce, pierce or ricochet.
    CreateCopy(source, projectile.Context(), *this, FlatNormalized(owner->GetPosition() - position),
               position - Vector3{0, 0.1f, 0}, hit, owner, Projectile2::SubProjectileType::OriginalCopy);
    return true;
}

void WarheadNova::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    Warhead::AddEditorDefaultValues(list);
    list.insert(list.end(), {NOVA_PROJECTILE, PROJECTILE_COUNT, SPAWN_ARC, PROJECTILE_HEIGHT, USE_HIT_NORMAL});
}

bool WarheadNova::OnDeployPayload(Projectile2& projectile, const SODefinableValues& values,
                                  ProjectileTriggerContext& context, const std::string&) {
    const Ref<Projectile2> source = ProjectileOf(values.GetSceneObject(NOVA_PROJECTILE));
    if (!source) return false;
    const Ref<AppliedStats> stats = projectile.Stats();
    const float arc = values.GetFloat(SPAWN_ARC, stats);
    const float height = values.GetFloat(PROJECTILE_HEIGHT, stats);
    const int count = values.GetInt(PROJECTILE_COUNT, stats);
    // The normal is used only if there was a collision; a trigger without one falls back to the
    // flight direction.
    const bool useNormal = values.GetBool(USE_HIT_NORMAL, stats) && context.m_Hit;
    const Vector3 base = FlatNormalized(useNormal ? context.m_Hit->normal : projectile.GetTransform()->Forward());
    // A count of zero creates nothing but still counts as deployed, unlike the missing projectile
    // above.
    if (count <= 0) return true;
    Vector3 position = context.m_Position;
    // The height is absolute and replaces y, it is not added to it. Zero or less, such as the
    // default of -1, keeps the height of the context's position.
    if (height > 0) position.y = height;
    for (int i = 0; i < count; ++i) {
        // Spreads the angles evenly with both ends of the arc included: 180 degrees and 5
        // projectiles give -90, -45, 0, 45 and 90. A single projectile is handled apart, since
        // count - 1 would divide by zero.
        const float angle = count > 1 ? arc / static_cast<float>(count - 1) * static_cast<float>(i) - arc / 2 : 0;
        const Vector3 direction = engine::Normalized(engine::AngleAxis(angle, engine::Axis::Up) * base);
        // Marked as Sub, where the other kinds mark theirs as OriginalCopy, and launched without a
        // target.
        CreateCopy(source, projectile.Context(), *this, direction, position, projectile.Hit(), nullptr,
                   Projectile2::SubProjectileType::Sub);
    }
    return true;
}

void WarheadItem::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    Warhead::AddEditorDefaultValues(list);
    list.push_back(FX_ON_HIT);
    list.push_back(FX_ON_BODY);
}

void WarheadItem::OnProjectilePlay(Projectile2& projectile, const SODefinableValues&, const std::string&) {
    SetLock(projectile);
}

// Keyed by the projectile's instance ID because one shared warhead serves many flights at once.
// Setting the lock again for the same flight reuses its object, so one removal is enough in the
// map.
void WarheadItem::SetLock(Projectile2& projectile) {
    Ref<ItemGateLock>& lock = m_Locks[projectile.InstanceId()];
    if (!lock) lock = New<ItemGateLock>();
    // Without a chapter director the lock is only recorded in the map, and gates are not touched.
    if (Ref<ChapterDirector> chapter; Director::TryGet(chapter)) chapter->AddGateLock(lock);
}

// May be called twice for a flight: collecting removes the lock, and the stop that follows finds
// no entry and returns.
void WarheadItem::RemoveLock(Projectile2& projectile) {
    const auto found = m_Locks.find(projectile.InstanceId());
    if (found == m_Locks.end()) return;
    if (Ref<ChapterDirector> chapter; Director::TryGet(chapter)) chapter->RemoveGateLock(found->second);
    // Erased last, because the director needs the lock object that this entry holds. The entry
    // goes even without a director, so finished flights do not pile up.
    m_Locks.erase(found);
}

bool WarheadItem::OnDeployPayload(Projectile2& projectile, const SODefinableValues& values,
                                  ProjectileTriggerContext& context, const std::string&) {
    // Asked before anything else: while loot may not be collected, no effect is shown, the flight
    // is not ended by this warhead and its gate lock stays.
    if (!Director::GetOrCreate<LootManager>()->CanCollect()) return false;
    const Ref<CombatUnitManager> manager = CombatUnitManager::Get();
    // The player is needed for the effects only; without one the pickup still releases its lock
    // and counts as deployed.
    if (const Ref<CombatUnit> player = manager ? manager->GetMainPlayer() : nullptr) {
        if (const Ref<engine::SceneObject> body = values.GetSceneObject(FX_ON_BODY))
            Core::FXManager::Spawn(body, GameUtil::GetMotionRoot(player->GetTransform()), true, true);
        if (context.m_Hit) {
            ShowEffect(values.GetSceneObject(FX_ON_HIT), context.m_Hit->point,
                       Core::Util::SafeLookRotation(context.m_Hit->normal));
        }
    }
    RemoveLock(projectile);
    return true;
}

void WarheadDeployTrap::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    Warhead::AddEditorDefaultValues(list);
    list.push_back(TRAP);
}

bool WarheadDeployTrap::OnDeployPayload(Projectile2& projectile, const SODefinableValues& values,
                                        ProjectileTriggerContext& context, const std::string&) {
    const Ref<engine::SceneObject> prefab = values.GetSceneObject(TRAP);
    const Ref<Trap> trapTemplate = prefab ? prefab->GetComponent<Trap>() : nullptr;
    // A missing prefab, or one without a trap, refuses the deployment, so a destructor does not
    // end the shot here.
    if (!trapTemplate) return false;
    // The prefab's component serves only as a template; each deployment places an instance of its
    // own.
    const Ref<Trap> trap = Instantiate(trapTemplate);
    // Where the shot met something: the collision trigger's point, which is the sweep's, or the point on the circle of
    // the unit that a reach trigger met, which sets no point of its own. A timed trigger that met nothing leaves the
    // trap where the shot is, not at the room's origin.
    const Vector3 at = context.m_Hit ? context.m_Hit->point : projectile.GetTransform()->Position();
    // Height is dropped to put the trap on the floor: a hit at (3, 1.2, -4) places it at (3, 0,
    // -4). The transform stays unrotated, and the flight direction is handed over separately
    // below.
    trap->GetTransform()->SetPositionAndRotation({at.x, 0, at.z}, Quaternion());
    // The shot's own context, not its owner: the owner may have died while it flew.
    trap->InitializeFromHitContext(projectile.HitContext(),
                                   Core::Util::XZLookRotation(projectile.GetTransform()->Forward()));
    return true;
}
