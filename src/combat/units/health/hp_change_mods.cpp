/*
 * Works out how modifiers alter a change of health, where damage is negative and healing positive.
 * Apply hands the incoming change to AddMods, which gathers values by operation in a
 * Contributions, and ApplyTo then folds each operation in once, in a fixed order. The order of
 * modifiers in a list therefore does not decide the order of the arithmetic. Most modifiers only
 * read the hit and its units, but SOHPChangeModCheatDeath also spends a charge while it gathers.
 */
#include "combat/units/health/hp_change_mods.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "act/variables/act_var_behaviour.h"
#include "combat/processes/base_process.h"
#include "combat/processes/processor.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/unit_data.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"

using Operator = SOHPChangeModBase::Operator;

QUOR_ENUM(SOHPChangeModBase::Operator, ScaleAmount, HealAmount, DamageAmount, InverseScaleAmount, Set);
QUOR_ENUM(SOHPChangeMod::HitIntent, Damage, Heal, Both);
QUOR_ENUM(SOHPChangeMod::Source, Giver, Taker);
QUOR_ENUM(HPChangeCondition, All, Any, None);
QUOR_ENUM(HPChangeUnit, Giver, Taker);
QUOR_ENUM(SOHPChangeModVsHealthPercent::Compare, GreaterThen, LessThen);

QUOR_REGISTER(SOHPChangeModBase) {
    type.Abstract();
}
QUOR_REGISTER(SOHPChangeMod) {
    QUOR_FIELDS(m_HitIntent, m_ModOperator, m_ModValue, m_ModValueSource);
}
QUOR_REGISTER(SOHPChangeModGeneric) {}
QUOR_REGISTER(SOHPChangeModHitProperty) {
    QUOR_FIELDS(m_Condition, m_HitProperties);
}
QUOR_REGISTER(SOHPChangeModUnitProperty) {
    QUOR_FIELDS(m_Condition, m_Unit, m_UnitProperties);
}
QUOR_REGISTER(SOHPChangeModUnitAndHitProperty) {
    QUOR_FIELDS(m_UnitCondition, m_Unit, m_UnitProperties, m_HitCondition, m_HitProperties);
}
QUOR_REGISTER(SOHPChangeModVsHealthPercent) {
    QUOR_FIELDS(m_Unit, m_Compare, m_Percent01);
}
QUOR_REGISTER(SOHPChangeModSet) {
    QUOR_FIELDS(m_List);
}
QUOR_REGISTER(SOHpChangeModUnitProperties::Mod) {
    QUOR_FIELDS(TakerUnitProperty, Op, Value);
}
QUOR_REGISTER(SOHpChangeModUnitProperties) {
    QUOR_FIELDS(m_Mods);
}
QUOR_REGISTER(SOHpChangeModUnitProcess::Mod) {
    QUOR_FIELDS(TakerUnitProcess, Op, Value);
}
QUOR_REGISTER(SOHpChangeModUnitProcess) {
    QUOR_FIELDS(m_Mods);
}
QUOR_REGISTER(SOHPChangeModCheatDeath) {
    QUOR_FIELDS(m_TriggerIfDmgToHPRatioLess, m_MaxHPPctAfterDeath, m_Charges, m_CountVar);
}

namespace {

float Combine(float change, Operator op, float combined) {
    switch (op) {
        case Operator::HealAmount: return change + combined;
        case Operator::DamageAmount: return change - combined;
        // Values for one operation arrive here already summed: two scales of 0.5 turn -100 into
        // -200, not -225.
        case Operator::ScaleAmount: return change * (1 + combined);
        // Reductions of 0.3 and 0.4 turn -100 into -30. A sum of 1 or more gives 0, so a reduction
        // never turns damage into healing.
        case Operator::InverseScaleAmount: return change * std::max(1 - combined, 0.0f);
        // Drops whatever the earlier operations made of the change.
        case Operator::Set: return combined;
    }
    return change;
}

bool Meets(HPChangeCondition condition, UnitProperty properties, UnitProperty wanted) {
    switch (condition) {
        case HPChangeCondition::All: return HasEveryProperty(properties, wanted);
        case HPChangeCondition::Any: return HasAnyProperty(properties, wanted);
        case HPChangeCondition::None: return !HasAnyProperty(properties, wanted);
    }
    return false;
}

bool Meets(HPChangeCondition condition, const SOHitProperties& properties, const SOHitProperties& wanted) {
    switch (condition) {
        case HPChangeCondition::All: return properties.ContainsAll(wanted);
        case HPChangeCondition::Any: return properties.ContainsAny(wanted);
        case HPChangeCondition::None: return !properties.ContainsAny(wanted);
    }
    return false;
}

/// The chosen unit; the giver may be absent, or gone since it gave the hit.
const CombatUnit* UnitOf(HPChangeUnit which, const HitInstance& hit) {
    const Ref<CombatUnit>& unit = which == HPChangeUnit::Taker ? hit.Taker() : hit.Giver();
    return unit ? unit.Get() : nullptr;
}

/// Only a unit's data properties count here; a hit without a giver has none.
UnitProperty DataPropertiesOf(HPChangeUnit which, const HitInstance& hit) {
    const CombatUnit* unit = UnitOf(which, hit);
    // A missing unit or missing data gives no properties at all, which meets the condition None.
    return unit && unit->Data() ? unit->Data()->Properties() : UnitProperty::None;
}

} // namespace

void SOHPChangeModBase::Contributions::Add(Operator op, float value) {
    // An operation outside the order is never applied.
    const auto* const at = std::ranges::find(ORDER_OF_OPERATIONS, op);
    if (at == std::end(ORDER_OF_OPERATIONS)) return;
    const auto i = static_cast<size_t>(at - std::begin(ORDER_OF_OPERATIONS));
    m_Any[i] = true;
    // Several Set values are not summed; the larger one is kept, which among damage values is the
    // milder.
    m_Combined[i] = op == Operator::Set ? std::max(m_Combined[i], value) : m_Combined[i] + value;
}

float SOHPChangeModBase::Contributions::ApplyTo(float deltaHealth) const {
    for (size_t i = 0; i < COUNT; ++i) {
        // An operation that nobody added is skipped. Without this test, Set would replace the
        // change even when no modifier asked for it.
        if (m_Any[i]) deltaHealth = Combine(deltaHealth, ORDER_OF_OPERATIONS[i], m_Combined[i]);
    }
    return deltaHealth;
}

float SOHPChangeModBase::Apply(float deltaHealth, HitInstance& hit) {
    Contributions mods;
    // Each modifier sees the change as it came in, not what the others made of it.
    AddMods(deltaHealth, hit, mods);
    return mods.ApplyTo(deltaHealth);
}

void SOHPChangeMod::AddMods(float deltaHealth, HitInstance& hit, Contributions& mods) {
    if (m_HitIntent == HitIntent::Heal && deltaHealth < 1e-5f) return;
    // Together with the line above, this leaves a change of about zero to modifiers whose intent
    // is Both.
    if (m_HitIntent == HitIntent::Damage && deltaHealth > -1e-5f) return;
    if (!CanModify(deltaHealth, hit)) return;
    // The giver's values come from the stats that the hit carries, so that a trap without an owner, or a shooter that
    // is gone by the time its shot lands, still has them.
    const Ref<AppliedStats> stats = m_ModValueSource == Source::Taker ? hit.Taker()->Stats() : hit.GiverStats();
    mods.Add(m_ModOperator, m_ModValue.GetValue(stats));
}

bool SOHPChangeModHitProperty::CanModify(float, HitInstance& hit) {
    return Meets(m_Condition, hit.Info()->Properties(), m_HitProperties);
}

bool SOHPChangeModUnitProperty::CanModify(float, HitInstance& hit) {
    return Meets(m_Condition, DataPropertiesOf(m_Unit, hit), m_UnitProperties);
}

bool SOHPChangeModUnitAndHitProperty::CanModify(float, HitInstance& hit) {
    // Both tests must pass, each under its own condition: the hit may need all of its properties
    // while the unit must have none of the listed ones.
    return Meets(m_HitCondition, hit.Info()->Properties(), m_HitProperties) &&
           Meets(m_UnitCondition, DataPropertiesOf(m_Unit, hit), m_UnitProperties);
}

bool SOHPChangeModVsHealthPercent::CanModify(float, HitInstance& hit) {
    const CombatUnit* unit = UnitOf(m_Unit, hit);
    // Without a unit or its health neither comparison holds, so the modifier stays out.
    if (!unit || !unit->GetHealth()) return false;
    const float fraction = unit->GetHealth()->GetPercent();
    // The bound comes from the giver's stats even when the taker's health is compared.
    const float bound = m_Percent01.GetValue(hit.GiverStats());
    // Both comparisons are strict: 50 of 100 health against a bound of 0.5 meets neither. During
    // HealthChanged this is the health before the blow.
    return m_Compare == Compare::LessThen ? fraction < bound : fraction > bound;
}

void SOHPChangeModSet::AddMods(float deltaHealth, HitInstance& hit, Contributions& mods) {
    for (const Ref<SOHPChangeModBase>& member : m_List) {
        // Calls AddMods and not Apply, so that the members' values join the same sums as all the
        // others, also through nested sets. Empty entries are passed over.
        if (member) member->AddMods(deltaHealth, hit, mods);
    }
}

void SOHpChangeModUnitProperties::AddMods(float, HitInstance& hit, Contributions& mods) {
    for (const Mod& mod : m_Mods) {
        // Each mod that matches adds its value, not just the first. The unit itself is asked here,
        // while the conditions above read only the properties of its data.
        if (hit.Taker()->HasProperties(mod.TakerUnitProperty)) {
            mods.Add(mod.Op, mod.Value.GetValue(hit.GiverStats()));
        }
    }
}

void SOHpChangeModUnitProcess::OnLoaded() {
    for (size_t i = 0; i < m_Mods.size(); ++i) {
        const Ref<PassiveProcess>& process = m_Mods[i].TakerUnitProcess;
        if (!process) continue;
        // Looks for the same process among the earlier entries, so the first keeps it: in the list
        // A, B, A the third entry loses its process.
        for (size_t j = 0; j < i; ++j) {
            if (m_Mods[j].TakerUnitProcess != process) continue;
            // Must come before the entry is cleared, because process is a reference to that very
            // field and is null afterwards.
            Core::DebugUtil::Warning(process->Name(), " cannot have two mods with the same process");
            m_Mods[i].TakerUnitProcess = nullptr;
            // Needed as well as quick: with process now null, going on could match another cleared
            // entry and read a name through null.
            break;
        }
    }
}

void SOHpChangeModUnitProcess::AddMods(float, HitInstance& hit, Contributions& mods) {
    // Built at the first use and then kept. The map points into m_Mods, so that list must not be
    // changed or resized afterwards.
    if (!std::exchange(m_DictionaryBuilt, true)) {
        for (const Mod& mod : m_Mods) {
            if (mod.TakerUnitProcess) m_Dictionary.try_emplace(mod.TakerUnitProcess->InstanceId(), &mod);
        }
    }
    const Ref<::Processor>& processor = hit.Taker()->Processor();
    if (!processor) return;
    for (const Ref<PassiveProcess>& process : processor->GetPassives()) {
        // A running passive is matched by the process it came from, whose id is the key of the
        // map. Two passives from one source each add the value, so 0.1 counts as 0.2.
        const auto found = m_Dictionary.find(process->Source()->InstanceId());
        if (found != m_Dictionary.end()) mods.Add(found->second->Op, found->second->Value.GetValue(hit.GiverStats()));
    }
}

void SOHPChangeModCheatDeath::AddMods(float deltaHealth, HitInstance& hit, Contributions& mods) {
    // Without a variable to count in, charges could not be limited, so the modifier does nothing.
    if (deltaHealth > 0 || !m_CountVar) return;
    const CombatUnit& taker = *hit.Taker();
    const Ref<HealthBehaviour>& health = taker.GetHealth();
    if (!health) return;
    const float current = health->GetCurrentHealth();
    // Only a blow that would use up the current health goes further.
    if (current + deltaHealth > 1e-5f) return;
    const Ref<AppliedStats> stats = taker.Stats();
    // Compares the damage with the health left: 60 damage on 40 health is 1.5, so a limit of 2
    // lets the rescue happen and a limit of 1.2 does not.
    if (m_TriggerIfDmgToHPRatioLess.GetValue(stats) < -deltaHealth / current) return;
    const Ref<ActVarBehaviour> vars = ActVarBehaviour::Get(*taker.GetSceneObject());
    // The count is kept on the taker's scene object, so units that share this modifier spend their
    // own charges. It counts upwards: with 2 charges, counts of 0 and 1 pass and 2 is refused.
    if (vars->GetVarValue(m_CountVar) >= m_Charges.GetValue(stats)) return;
    // The charge is spent while gathering, so calling Apply merely to preview a blow would use one
    // up.
    vars->VarMath(m_CountVar, SOActVar::Operator::Add, 1);
    // The change that brings health down to the given share of the maximum. With 20 of 100 health,
    // a share of 0.1 gives -10; a share of 0.5 would give 30 and is held at 0, so the rescue never
    // heals.
    mods.Add(Operator::Set, std::min(m_MaxHPPctAfterDeath.GetValue(stats) * health->GetMaxHealth() - current, 0.0f));
}
