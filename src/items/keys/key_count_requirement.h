#pragma once

#include "data/requirements/context_requirement.h"

/// Compares how many of a key item the account holds with a number.
class ContextRequirementData_KeyCount : public ContextRequirementData {
    QUOR_TYPE(ContextRequirementData_KeyCount);

public:
    bool Evaluate(const RequirementArgs& args = {}) const override;

protected:
    Operator m_Variable01 = Operator::Equal;
    std::string m_Variable02;
    int m_Variable03 = 0;
};
