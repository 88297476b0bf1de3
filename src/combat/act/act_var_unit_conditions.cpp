/*
 * Tests an act variable or a timer against a stat of the params' unit. EvaluateParams finds the
 * variable store and works out the stat's number, then passes both to the subclass's Test, which
 * just compares them.
 */
#include "combat/act/act_var_unit_conditions.h"

#include "combat/units/combat_unit.h"
#include "core/util/util.h"
#include "engine/reflect/register.h"

namespace Util = Core::Util;

bool ActVarUnitCondition::EvaluateParams(UnitParams& params) {
    const Ref<Unit>& unit = params.GetUnit();
    // The first store found is kept for good, even if later params carry another unit, so one
    // condition object should serve one unit. A failed lookup makes the condition false and is
    // tried again on the next call.
    if (!m_Vars) m_Vars = ActVarBehaviour::Get(m_Source, unit ? unit->GetSceneObject() : nullptr);
    return m_Vars && Test(*m_Vars, unit ? m_StatValue.GetValue(unit->Stats()) : m_StatValue.DefaultValue());
}

std::string ActVarUnitCondition::Describe(std::string_view comparison) const {
    return Concat(TypeName(), "(", m_Var ? m_Var->Name() : "", " ", comparison, " ", m_StatValue.ToString(), ")");
}

bool ActVarStatCondition::Test(const ActVarBehaviour& store, float stat) const {
    const float value = store.GetVarFloat(m_Var);
    switch (m_Operator) {
        case Operator::GreaterThan: return value > stat;
        case Operator::GreaterThanEquals: return Util::GreaterThanEquals(value, stat);
        case Operator::LessThan: return value < stat;
        case Operator::LessThanEquals: return Util::LessThanEquals(value, stat);
        // Any operator without a case above is treated as equality within a tolerance.
        default: return Util::Approximately(value, stat);
    }
}

std::string ActVarStatCondition::ToString() const {
    return Describe(EnumName(m_Operator));
}

bool TimerStatCondition::Test(const ActVarBehaviour& store, float stat) const {
    const float elapsed = store.GetTime(m_Var);
    switch (m_Operator) {
        // Unlike the variable condition, GreaterThan accepts equality here: a timer at 2 seconds
        // passes against a stat of 2.
        case Operator::GreaterThan: return Util::GreaterThanEquals(elapsed, stat);
        case Operator::LessThan: return elapsed < stat;
        default: return Util::Approximately(elapsed, stat);
    }
}

std::string TimerStatCondition::ToString() const {
    return Describe(EnumName(m_Operator));
}

QUOR_REGISTER(ActVarUnitCondition) {
    type.Abstract();
    QUOR_FIELDS(m_Source, m_Var, m_StatValue);
}

QUOR_REGISTER(ActVarStatCondition) {
    QUOR_FIELDS(m_Operator);
}

QUOR_REGISTER(TimerStatCondition) {
    QUOR_FIELDS(m_Operator);
}
