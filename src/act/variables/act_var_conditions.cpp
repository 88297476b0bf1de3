/*
 * Conditions that compare a variable or timer with a configured threshold. The shared `Evaluate`
 * finds the store and passes it to the `Test` of the concrete condition, which reads one value and
 * picks the comparison by operator. The params of the act play no part in the result.
 */
#include "act/variables/act_var_conditions.h"

#include "core/util/util.h"
#include "engine/reflect/register.h"

namespace Util = Core::Util;

bool ActVarCondition::Evaluate(const Ref<ActParams>&) {
    // The store is kept after the first lookup. While none is found, as for a local source without
    // an object, the condition fails and the next evaluation looks again.
    if (!m_Vars) m_Vars = ActVarBehaviour::Get(m_Source, m_SceneObject);
    return m_Vars && Test(*m_Vars);
}

// Gives the type name followed by, for example, `(Ammo GreaterThan 3)`; the name is blank when no
// variable is assigned.
std::string ActVarCondition::Describe(std::string_view comparison, std::string_view value) const {
    return Concat(TypeName(), "(", m_Var ? m_Var->Name() : "", " ", comparison, " ", value, ")");
}

bool ActVarFloatCondition::Test(const ActVarBehaviour& store) const {
    const float value = store.GetVarFloat(m_Var);
    const float threshold = m_FloatValue.Value();
    switch (m_Operator) {
        case Operator::GreaterThan: return value > threshold;
        case Operator::GreaterThanEquals: return Util::GreaterThanEquals(value, threshold);
        case Operator::LessThan: return value < threshold;
        case Operator::LessThanEquals: return Util::LessThanEquals(value, threshold);
        default: return Util::Approximately(value, threshold);
    }
}

std::string ActVarFloatCondition::ToString() const {
    return Describe(EnumName(m_Operator), Concat(m_FloatValue.Value()));
}

bool ActVarValueCondition::Test(const ActVarBehaviour& store) const {
    const int value = store.GetVarValue(m_Var);
    const int threshold = m_IntValue.Value();
    switch (m_Operator) {
        case Operator::GreaterThan: return value > threshold;
        case Operator::GreaterThanEquals: return value >= threshold;
        case Operator::LessThan: return value < threshold;
        case Operator::LessThanEquals: return value <= threshold;
        default: return value == threshold;
    }
}

std::string ActVarValueCondition::ToString() const {
    return Describe(EnumName(m_Operator), Concat(m_IntValue.Value()));
}

// A timer that was never started counts from the store's `Awake`, so this can pass without any
// `StartTimer`: with a store woken at 10 and a threshold of 2, `GreaterThan` holds at 13.
bool TimerCondition::Test(const ActVarBehaviour& store) const {
    const float elapsed = store.GetTime(m_Var);
    switch (m_Operator) {
        case Operator::GreaterThan: return Util::GreaterThanEquals(elapsed, m_Time.Value());
        case Operator::LessThan: return elapsed < m_Time.Value();
        default: return Util::Approximately(elapsed, m_Time.Value());
    }
}

std::string TimerCondition::ToString() const {
    return Describe(EnumName(m_Operator), Concat(m_Time.Value()));
}

// A new operator needs its own case in `Test` as well as a place here, or it falls through to the
// equality test in `default`.
QUOR_ENUM(ActVarFloatCondition::Operator, GreaterThan, GreaterThanEquals, LessThan, LessThanEquals, Approximately);
QUOR_ENUM(ActVarValueCondition::Operator, GreaterThan, GreaterThanEquals, LessThan, LessThanEquals, Equal);
QUOR_ENUM(TimerCondition::Operator, GreaterThan, LessThan);

// The cached store is not among the fields, since `Evaluate` finds it at run time.
QUOR_REGISTER(ActVarCondition) {
    QUOR_FIELDS(m_Source, m_Var);
}

QUOR_REGISTER(ActVarFloatCondition) {
    QUOR_FIELDS(m_Operator, m_FloatValue);
}

QUOR_REGISTER(ActVarValueCondition) {
    QUOR_FIELDS(m_Operator, m_IntValue);
}

QUOR_REGISTER(TimerCondition) {
    QUOR_FIELDS(m_Operator, m_Time);
}
