#pragma once

#include <cstdint>
#include <string>

#include "data/tables/collection_table.h"
#include "liveops/challenges/base_challenge_data.h"

class AccountPropertyData;
class ItemDispenserData;

/// The columns that a task's and an achievement's challenge rows share: the set that they belong to, the account
/// property they listen to, how a counted update changes it, the target, the reward, and the texts.
class PropertyChallengeData : public BaseChallengeData, public virtual IDataCollectionItem {
    QUOR_TYPE(PropertyChallengeData);

public:
    const std::string& CollectionID() const override { return m_SetID; }
    const std::string& SetID() const { return m_SetID; }
    const std::string& PlayerProperty() const { return m_PlayerProperty; }
    /// None for an unknown ID, so that no update progresses it.
    const Ref<AccountPropertyData>& Property() const { return PropertyNamed(m_PlayerProperty); }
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
