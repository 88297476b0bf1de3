/*
 * An in-memory challenge record whose getters read public fields, so a test moves progress or the
 * target by assignment and the next read through the interface sees it.
 */
#pragma once

#include <string>

#include "liveops/challenges/challenge_info.h"

namespace test {

/// A challenge record whose values a test sets as it likes.
struct TestChallenge : IChallengeInfo {
    TestChallenge(std::string featureId, std::string id, int target = 10, int progress = 0)
        : Feature(std::move(featureId)), Id(std::move(id)), TargetValue(target), ProgressValue(progress) {}

    std::string ID() const override { return Id; }
    int Target() const override { return TargetValue; }
    int Progress() const override { return ProgressValue; }
    bool Claimed() const override { return IsClaimedValue; }
    std::string FeatureId() const override { return Feature; }

    std::string Feature;
    std::string Id;
    int TargetValue;
    int ProgressValue;
    // Independent of progress: reaching the target does not set it, so a test marks the claim
    // itself.
    bool IsClaimedValue = false;
};

} // namespace test
