#pragma once

#include "data/requirements/requirement_db.h"

/// Holds while the player's spending in US dollars lies between two amounts, both included.
class USDSpentRequirement : public RequirementData {
    QUOR_TYPE(USDSpentRequirement);

public:
    bool Evaluate(const RequirementArgs& args) const override;
    std::string OnDataValidate() override;

private:
    void ImportReqVar01(float min) { m_min = min; }
    void ImportReqVar02(float max) { m_max = max; }

    float m_min = 0;
    float m_max = 0;
};
