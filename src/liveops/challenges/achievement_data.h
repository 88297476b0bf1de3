#pragma once

#include <string>

#include "data/tables/collection_table.h"
#include "liveops/challenges/base_challenge_data.h"

class AccountPropertyData;
class ItemDispenserData;

/// One tier of an achievement. The tiers of a set share one progress; a tier's place in its set is its index.
class AchievementChallengeData : public BaseChallengeData, public virtual IDataCollectionItem {
    QUOR_TYPE(AchievementChallengeData);

public:
    const std::string& CollectionID() const override { return m_SetID; }
    const std::string& SetID() const { return m_SetID; }
    const std::string& PlayerProperty() const { return m_PlayerProperty; }
    /// None for an unknown ID, so that no update progresses it.
    Ref<AccountPropertyData> Property() const;
    PropertyProgress ModifyType() const { return m_ModifyType; }
    int32_t TargetValue() const { return m_TargetValue; }
    const std::string& RewardDispenserID() const { return m_RewardDispenserID; }
    Ref<ItemDispenserData> Dispenser() const;
    const std::string& DescriptionLoc() const { return m_DescriptionLoc; }
    const std::string& ToastLoc() const { return m_ToastLoc; }

private:
    std::string m_SetID;
    std::string m_PlayerProperty;
    PropertyProgress m_ModifyType = PropertyProgress::Add;
    int32_t m_TargetValue = 2147483647;
    std::string m_RewardDispenserID;
    std::string m_DescriptionLoc;
    std::string m_ToastLoc;
};

using AchievementChallengeCollection = DataCollection<AchievementChallengeData>;
using AchievementChallengeCollections = DataCollections<AchievementChallengeCollection>;

/// The achievements, one collection of tiers per set.
class AchievementChallengeDB : public DataBaseWithCollectionBin<AchievementChallengeDB, AchievementChallengeData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};
