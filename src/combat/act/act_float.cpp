/*
 * Resolves a number for an act: a set lambda wins outright, else the stat value is read from the
 * params' unit, or its default without a unit.
 */
#include "combat/act/act_float.h"

#include "combat/act/lambda.h"
#include "combat/units/unit.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(ActFloat) {
    QUOR_FIELDS(m_StatValue, m_Lambda);
}

float ActFloat::GetValue(const UnitParams& params) const {
    if (m_Lambda) return m_Lambda->Evaluate(params);
    return params.GetUnit() ? m_StatValue.GetValue(params.GetUnit()->Stats()) : m_StatValue.DefaultValue();
}

std::string ActFloat::ToString() const {
    return m_Lambda ? m_Lambda->Name() : m_StatValue.ToString();
}
