#pragma once

#include <string>
#include <vector>

#include "data/tables/collection_table.h"
#include "liveops/challenges/base_challenge_data.h"

class AccountPropertyData;
class ItemDispenserData;

/// One challenge of a dash day. The server picks the day's group and sets each challenge's target; the client counts
/// its progress from updates of its property under its two conditions, and shows its texts.
class DashChallengeData : public BaseChallengeData, public virtual IDataCollectionItem, public virtual IDataValidate {
    QUOR_TYPE(DashChallengeData);

public:
    /// How the server rounds the target that it makes of the property's baseline.
    enum class Rounding { Up = 0, Down = 1 };

    /// Null when no property has that ID.
    const Ref<AccountPropertyData>& Property() const { return PropertyNamed(m_PlayerProperty); }
    const std::string& PlayerProperty() const { return m_PlayerProperty; }
    float TargetPercent() const { return m_TargetPercent; }
    Rounding RoundingType() const { return m_RoundingType; }
    float RoundingValue() const { return m_RoundingValue; }
    const std::string& GroupID() const { return m_GroupID; }
    const std::string& CollectionID() const override { return m_GroupID; }
    const std::string& RewardDispenserID() const { return m_RewardDispenserID; }
    /// A missing dispenser is a developer error.
    Ref<ItemDispenserData> RewardDispenser() const;
    const std::string& DescriptionLoc() const { return m_DescriptionLoc; }
    const std::string& OriginLoc() const { return m_OriginLoc; }
    const std::string& ToastLoc() const { return m_ToastLoc; }
    const std::string& AnalyticsTaskID() const { return m_AnalyticsTaskID; }

    std::string OnDataValidate() override;

private:
    std::string m_PlayerProperty;
    float m_TargetPercent = 1;
    Rounding m_RoundingType = Rounding::Up;
    float m_RoundingValue = 1;
    std::string m_GroupID;
    std::string m_RewardDispenserID;
    std::string m_DescriptionLoc;
    std::string m_OriginLoc;
    std::string m_ToastLoc;
    std::string m_AnalyticsTaskID;
};

/// The dash challenges, each group one collection in table order.
class DashChallengeDB : public DataBaseWithCollectionAndDictionaryBin<DashChallengeDB, DashChallengeData>,
                        public virtual IDataValidate {
public:
    /// The global tunable that names the weekly chest's dispenser.
    static constexpr const char* WeeklyDashRewardDispenser = "WeeklyDashRewardDispenser";

    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnDataValidate() override;
};

/// A group of dash challenges, which the server may pick for a day. The client only loads and checks it.
class DashChallengeGroupData : public DataBin {
    QUOR_TYPE(DashChallengeGroupData);

public:
    static constexpr int PROPERTY_COUNT = 3;

    float Weight() const { return m_Weight; }
    bool HasProperty(std::string_view property) const;

private:
    void ImportProperty01(std::string property) { m_Properties[0] = std::move(property); }
    void ImportProperty02(std::string property) { m_Properties[1] = std::move(property); }
    void ImportProperty03(std::string property) { m_Properties[2] = std::move(property); }

    float m_Weight = 1;
    std::vector<std::string> m_Properties = std::vector<std::string>(PROPERTY_COUNT);
};

class DashChallengeGroupDB : public DataBaseBin<DashChallengeGroupDB, DashChallengeGroupData> {};
