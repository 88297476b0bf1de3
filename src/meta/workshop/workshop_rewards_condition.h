#pragma once

#include "liveops/challenges/challenge_condition_data.h"

/// Counts what one collection of the workshop brought: the sum of the positive counts of the collected items.
class ChallengeConditionDataWorkshopRewards : public ChallengeConditionData {
    QUOR_TYPE(ChallengeConditionDataWorkshopRewards);

public:
    QUOR_CONDITION_IS_MET;
};
