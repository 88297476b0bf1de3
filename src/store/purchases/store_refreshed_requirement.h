#pragma once

#include "data/requirements/requirement_db.h"

/// Holds once the account store has its records from the server, so that its rules can be asked.
class StoreRefreshedRequirement : public RequirementData {
    QUOR_TYPE(StoreRefreshedRequirement);

public:
    bool Evaluate(const RequirementArgs& args) const override;
};
