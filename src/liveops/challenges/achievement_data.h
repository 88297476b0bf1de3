#pragma once

#include <string>

#include "data/tables/collection_table.h"
#include "liveops/challenges/property_challenge_data.h"

/// One tier of an achievement. The tiers of a set share one progress; a tier's place in its set is its index.
class AchievementChallengeData : public PropertyChallengeData {
    QUOR_TYPE(AchievementChallengeData);
};

using AchievementChallengeCollection = DataCollection<AchievementChallengeData>;
using AchievementChallengeCollections = DataCollections<AchievementChallengeCollection>;

/// The achievements, one collection of tiers per set.
class AchievementChallengeDB : public DataBaseWithCollectionBin<AchievementChallengeDB, AchievementChallengeData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};
