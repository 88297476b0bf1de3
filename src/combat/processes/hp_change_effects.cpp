/*
 * Turns hits into health changes, with damage as a negative delta and healing as a positive one.
 * SOHitEffectHPChange::Apply holds the common course: it checks the hit, asks the subclass for the
 * delta through GetDeltaHealth, lets the optional modifier alter it, and passes it to the taker's
 * health. The wanted and the real change are then recorded on the hit, along with a killing blow.
 * The subclasses differ in whose stats they read and what the amount is a share of.
 */
#include "combat/processes/hp_change_effects.h"

#include <algorithm>

#include "act/variables/act_var_behaviour.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/health/hp_change_mods.h"
#include "combat/units/hits/hit_instance.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"

QUOR_REGISTER(SOHitEffectHPChange) {
    type.Abstract();
    QUOR_FIELDS(m_HPChangeModifier);
}
QUOR_REGISTER(SOHitEffectDamage) {
    QUOR_FIELDS(m_Damage, m_CritChance, m_CritDamage);
}
QUOR_REGISTER(SOHitEffectDamagePercent) {
    QUOR_FIELDS(m_PercentHp);
}
QUOR_REGISTER(SOHitEffectPercentHealthDamage) {
    QUOR_FIELDS(m_HealthPercent, m_MaxHealth);
}
QUOR_REGISTER(SOHitEffectActVarDamage) {
    QUOR_FIELDS(m_Var, m_Damage, m_DamageModifier);
}
QUOR_REGISTER(SOHitEffectHeal) {
    QUOR_FIELDS(m_Heal);
}
QUOR_REGISTER(SOHitEffectHealPercent) {
    QUOR_FIELDS(m_PercentHp);
}

namespace {
// For the two effects whose percentage belongs to the taker; the others read the giver's stats.
Ref<AppliedStats> TakerStats(const HitInstance& hit) {
    return hit.Taker()->Stats();
}
float TakerMaxHealth(const HitInstance& hit) {
    return hit.Taker()->GetHealth()->GetMaxHealth();
}
} // namespace

void SOHitEffectHPChange::Apply(HitInstance& hit) {
    // The log lines are only worded while they are wanted: a hit is no place to build texts for nobody.
    const bool logs = QuorDebugOptions::LogsHealth.IsSet();
    if (!hit.HasResult(HitResult::Hit)) {
        if (logs) Core::DebugUtil::Log(Name(), " SOHitEffectHPChange.Apply() skipped ", hit.ToString());
        return;
    }
    // Applies to every subclass, also to those that read only the taker's stats.
    if (!hit.GiverStats()) {
        Core::DebugUtil::Error("SOHitEffectHPChange.Apply() ", hit.ToString(), " has no stats, can't apply damage");
        return;
    }
    float delta = GetDeltaHealth(hit);
    // The modifier gets the signed delta, with any critical bonus already in it.
    if (m_HPChangeModifier) delta = m_HPChangeModifier->Apply(delta, hit);
    HealthBehaviour& health = *hit.Taker()->GetHealth();
    // Must be read before the change: only the hit that takes the unit from alive to dead is a
    // DeathBlow, and a hit on a dead unit is not.
    const bool wasDead = health.IsDead();
    float change = 0;
    health.HealthChanged(delta, CanBeFatal(), change, &hit);
    hit.AddResultDeltaHP(change, delta);
    if (!wasDead && health.IsDead()) hit.AddResult(HitResult::DeathBlow);
    if (logs) {
        Core::DebugUtil::Log(Name(), " SOHitEffectHPChange.Apply() ", engine::ToString(delta), " -> ",
                             engine::ToString(change), " ", hit.ToString());
    }
}

int SOHitEffectDamage::Priority() const {
    return HitEffectPriority::Damage;
}

// Critical damage is a bonus on top of the base: 10 damage with 0.5 gives -15. Negative damage is
// raised to 0, so it cannot heal.
float SOHitEffectDamage::GetDeltaHealth(HitInstance& hit) {
    const Ref<AppliedStats> stats = hit.GiverStats();
    const float damage = std::max(m_Damage.GetValue(stats), 0.0f);
    // Only a hit that can be critical draws, so that plain hits leave the shared sequence alone; without a chance the
    // critical damage is not read either.
    const float chance = m_CritChance.GetValue(stats);
    if (!(chance > 0)) return -damage;
    const float critDamage = m_CritDamage.GetValue(stats);
    if (critDamage > 0 && engine::Random::Value() <= chance) {
        hit.AddResult(HitResult::Crit);
        return -damage * (1 + critDamage);
    }
    return -damage;
}

// A share of 0.1 of 200 maximum health gives -20. A negative share is cut to 0.
float SOHitEffectDamagePercent::GetDeltaHealth(HitInstance& hit) {
    return std::min(-(m_PercentHp.GetValue(TakerStats(hit)) * TakerMaxHealth(hit)), 0.0f);
}

int SOHitEffectPercentHealthDamage::Priority() const {
    return HitEffectPriority::Damage;
}

float SOHitEffectPercentHealthDamage::GetDeltaHealth(HitInstance& hit) {
    const Ref<AppliedStats> stats = hit.GiverStats();
    const float percent = std::max(m_HealthPercent.GetValue(stats), 0.0f);
    const HealthBehaviour& health = *hit.Taker()->GetHealth();
    // With a share of 0.1, 200 maximum and 50 current health, the delta is -20 by the maximum and
    // -5 by the current value.
    return -percent * (m_MaxHealth.GetValue(stats) ? health.GetMaxHealth() : health.GetCurrentHealth());
}

int SOHitEffectActVarDamage::Priority() const {
    return HitEffectPriority::Damage;
}

// The modifier replaces the factor of 1 and is not added to it: 10 damage with 1.5 gives -15 while
// the taker's variable is set. A modifier of 0 or less means plain damage, and the variable is not
// looked up.
float SOHitEffectActVarDamage::GetDeltaHealth(HitInstance& hit) {
    const Ref<AppliedStats> stats = hit.GiverStats();
    const float damage = std::max(m_Damage.GetValue(stats), 0.0f);
    const float modifier = m_DamageModifier.GetValue(stats);
    if (modifier > 0 && ActVarBehaviour::Get(*hit.Taker()->GetSceneObject())->GetVarBool(m_Var)) {
        hit.AddResult(HitResult::Crit);
        return -damage * modifier;
    }
    return -damage;
}

// A flat amount from the giver's stats; a negative one heals nothing.
float SOHitEffectHeal::GetDeltaHealth(HitInstance& hit) {
    return std::max(0.0f, m_Heal.GetValue(hit.GiverStats()));
}

// The counterpart of SOHitEffectDamagePercent: 0.25 of 200 maximum health heals 50.
float SOHitEffectHealPercent::GetDeltaHealth(HitInstance& hit) {
    return std::max(0.0f, m_PercentHp.GetValue(TakerStats(hit)) * TakerMaxHealth(hit));
}
