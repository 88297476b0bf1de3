#pragma once

#include "liveops/challenges/challenge_condition_data.h"

/// Met, with 1, while the account has unlocked the outfit in "Var01"; it reads the account alone.
class ChallengeConditionDataOutfit : public ChallengeConditionData {
    QUOR_TYPE(ChallengeConditionDataOutfit);

public:
    bool CanProgressOnStart() const override { return true; }
    QUOR_CONDITION_IS_MET;

private:
    void ImportVar01(const std::string& outfitID) { m_OutfitID = outfitID; }

    std::string m_OutfitID;
};
