/*
 * Registers the affix passives with reflection and does the work each one has on the unit that
 * carries it. Work done once, such as pushing further processes, moving an act variable or joining
 * the mine layer, sits in `OnInitialize`, while stat changes come with each `OnActivate`. Interval
 * affixes set a due time on activation and compare it with game time on update, leaving the act
 * itself to `OnInterval`. Hit effects and projectile triggers wait to be called with a hit or
 * projectile.
 */
#include "combat/abilities/affix_passives.h"

#include <memory>

#include "combat/abilities/upgrades/so_ability_upgrade.h"
#include "combat/processes/processor.h"
#include "combat/processes/so_hit_effect.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/hit_location.h"
#include "combat/units/hits/so_hit.h"
#include "core/logging/debug_util.h"
#include "core/util/util.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"

QUOR_ENUM(SOAffixHitEffect::TakerTeam, Enemy, Ally, Both);

QUOR_REGISTER(SOAffixPassive) {
    type.Abstract();
    QUOR_FIELD(m_IsHostile).Key("IsHostile");
    QUOR_FIELD(m_AllowedByDefault).Key("AllowedByDefault");
}
QUOR_REGISTER(SOAffixHitEffect) {
    QUOR_FIELDS(m_HitEffect, m_OnTakerTeam);
}
QUOR_REGISTER(SOAffixInterval) {
    type.Abstract();
    QUOR_FIELDS(m_InitalDelay, m_Interval);
}
QUOR_REGISTER(SOAffixIntervalHit) {
    QUOR_FIELDS(m_Hit);
}
QUOR_REGISTER(SOAffixIntervalProcess) {
    QUOR_FIELDS(m_Process);
}
QUOR_REGISTER(SOAffixModifyStat) {
    QUOR_FIELDS(m_ModifierValue, m_Modifier, m_Stat);
}
QUOR_REGISTER(SOAffixModifyHP) {}
QUOR_REGISTER(SOAffixActTree) {
    QUOR_FIELDS(m_ActTree);
}
QUOR_REGISTER(SOAffixActVar) {
    QUOR_FIELDS(m_Var, m_Operator, m_Value);
}
QUOR_REGISTER(SOAffixProjectileTrigger) {
    QUOR_FIELDS(m_RequireProperties, m_ProjectileProperties, m_AllowSubProjectile, m_TriggerPriority, m_Triggers);
}
QUOR_REGISTER(SOAffixProximityMine) {
    QUOR_FIELDS(m_TrapPrefab, m_MinesPassive);
}
QUOR_REGISTER(SOAffixSet) {
    QUOR_FIELDS(m_Affixes);
}

// Teams are compared at the moment of the hit, with the carrier's team as the reference; `Both`
// passes either test.
void SOAffixHitEffect::OnModifyHit(HitInstance& hit) {
    if (!m_HitEffect || !hit.Taker() || !Unit()) return;
    const bool sameTeam = hit.Taker()->GetTeam() == Unit()->GetTeam();
    if (m_OnTakerTeam == TakerTeam::Enemy && sameTeam) return;
    if (m_OnTakerTeam == TakerTeam::Ally && !sameTeam) return;
    hit.AddEffect(m_HitEffect);
}

// Starting again sets a new first delay, so what was left of the old schedule is dropped.
void SOAffixInterval::OnActivate() {
    m_NextIntervalTime = engine::Time::Elapsed() + m_InitalDelay.GetValue(Unit()->Stats());
}

bool SOAffixInterval::OnUpdateActive() {
    const double now = engine::Time::Elapsed();
    // With 10.0 due, an interval of 0.5 and the clock at 11.2, this runs for 10.0, 10.5 and 11.0
    // and leaves 11.5 due.
    while (now >= m_NextIntervalTime) {
        // Read anew on each pass, so a stat that `OnInterval` changes already counts for the next
        // step.
        const float interval = m_Interval.GetValue(Unit()->Stats());
        if (interval <= MIN_INTERVAL) {
            // An interval of nothing would never catch up with the clock; it runs once a frame instead.
            if (!std::exchange(m_WarnedInterval, true))
                Core::DebugUtil::Warning(Concat(Name(), " SOAffixInterval interval ", interval, " runs once a frame"));
            m_NextIntervalTime = now + MIN_INTERVAL;
            OnInterval();
            break;
        }
        // Steps from the due time, not from `now`, so late frames do not stretch the rhythm.
        m_NextIntervalTime += interval;
        OnInterval();
    }
    return true;
}

void SOAffixIntervalHit::OnInterval() {
    if (!m_Hit || !Unit() || !Unit()->GetHealth()) return;
    // Several intervals can fall in one frame, so health is tested before each hit: an earlier one
    // may have emptied it.
    if (Core::Util::Approximately(Unit()->GetHealth()->GetCurrentHealth(), 0)) return;
    CombatUnit& unit = *Unit();
    HitInstance::Apply(HitContext(unit), unit, m_Hit, HitLocation(unit.GetRootPosition(), {0, 0, 0}, {0, 0, 0}));
}

// The first interval only pushes. If no process comes back, the next interval tries again; once
// one is held, it is activated instead of pushing another.
void SOAffixIntervalProcess::OnInterval() {
    if (!m_Process || !Unit()->Processor()) return;
    if (!m_ActiveProcess) {
        m_ActiveProcess = Unit()->Processor()->PushProcess(Context(), m_Process);
        return;
    }
    m_ActiveProcess->Activate();
}

// The value is worked out from the same stats that it then modifies, so modifiers already there
// can affect it.
void SOAffixModifyStat::Apply(AppliedStats& stats) const {
    if (!m_Stat) return;
    const float value = m_ModifierValue.GetValue(Ref<AppliedStats>(&stats));
    stats.ModifyStat(*m_Stat, m_Modifier, value, AppliedStatMod::ModSource::Ability);
}

void SOAffixModifyStat::OnActivate() {
    if (const Ref<AppliedStats> stats = Unit()->Stats()) Apply(*stats);
}

// The modifier must be in place before the refresh, or the maximum health would be worked out
// without it.
void SOAffixModifyHP::OnActivate() {
    SOAffixModifyStat::OnActivate();
    RefreshMaxHealth(*Unit());
}

// Each member gets a fresh context made from the unit, not the context of the set.
void SOAffixSet::OnInitialize() {
    if (!Unit()->Processor()) return;
    for (const Ref<SOAffixPassive>& affix : m_Affixes) {
        if (affix) Unit()->Processor()->PushProcess(HitContext(*Unit()), affix);
    }
}

void SOAffixActTree::OnInitialize() {
    if (m_ActTree && Unit()->Processor()) Unit()->Processor()->PushProcess(Context(), m_ActTree);
}

void SOAffixActVar::OnInitialize() {
    if (m_Var) {
        ActVarBehaviour::Get(*Unit()->GetSceneObject())
            ->VarMath(m_Var, m_Operator, static_cast<float>(m_Value.Value()));
    }
}

bool SOAffixProjectileTrigger::EvaluateProperties(const Projectile2& projectile) const {
    return ProjectileFilter::Passes(m_RequireProperties, projectile.Properties(), m_ProjectileProperties);
}

void SOAffixProjectileTrigger::AddTriggers(Projectile2& projectile, std::vector<Entry>& list) {
    // The kinds are bit flags: one bit shared by the allowed set and the projectile is enough.
    if ((static_cast<int>(m_AllowSubProjectile) & static_cast<int>(projectile.SubProjectile())) == 0) return;
    // An entry already listed under this instance's ID stops a second round from adding the same
    // triggers twice.
    if (!EvaluateProperties(projectile) || ProjectileFilter::HasEntryFrom(list, GetInstanceID())) return;
    for (const ProjectileTrigger::TriggerForList& slot : m_Triggers) {
        // Slots without a trigger are passed over; each other entry owns its own instance, apart
        // from the slot in `m_Triggers`.
        if (slot.Trigger())
            list.emplace_back(this, std::make_unique<ProjectileTrigger::TriggerForList>(slot.Instatiate()));
    }
}

void SOAffixProximityMine::OnInitialize() {
    MinesPassive::Join(*Unit(), Context(), m_MinesPassive, this, true, Name());
}
