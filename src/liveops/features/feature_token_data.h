#pragma once

#include "account/account_tokens.h"

/// A feature that opens up as the player gets on. Holding the row's ID as a key makes that permanent.
class FeatureTokenData : public AccountTokenData {
    QUOR_TYPE(FeatureTokenData);

public:
    enum class FeatureStatus { Hidden, Locked, Unlocked, None };
    enum class ConditionType {
        Days,
        Room,
        KeyCGreater,
        KeyCGreaterEqual,
        KeyCEqual,
        KeyCLess,
        KeyCLessEqual,
        TavorinBuild
    };

    static constexpr const char* EventsName = "FtTk_Events";
    static constexpr const char* TasksAndAchievementsName = "FtTk_Tasks";
    static constexpr const char* DailyDashName = "FtTk_DailyDash";
    static constexpr const char* WorkshopName = "FtTk_Workshop";
    static constexpr const char* ConsumablesName = "FtTk_Consumables";
    static constexpr const char* ReshuffleAbilitiesName = "FtTk_AdRefAbilities";
    static constexpr const char* DungeonsName = "FtTk_Dungeons";
    static constexpr const char* StoreName = "FtTk_Shop";
    static constexpr std::array<std::string_view, 4> VALIDATE_FEATURE_TOKEN_IDS_EXIST{EventsName, DailyDashName,
                                                                                      WorkshopName, ConsumablesName};

    static Ref<FeatureTokenData> Events();
    static Ref<FeatureTokenData> TasksAndAchievements();
    static Ref<FeatureTokenData> DailyDash();
    static Ref<FeatureTokenData> Workshop();
    static Ref<FeatureTokenData> Consumables();
    static Ref<FeatureTokenData> ReshuffleAbilities();
    static Ref<FeatureTokenData> Dungeons();
    static Ref<FeatureTokenData> Store();

    /// A disabled feature always has its default status.
    bool Enabled() const { return m_Enabled; }
    /// The status while the condition is not met.
    FeatureStatus DefaultStatus() const { return m_FeatureStatus; }
    /// The name under which an older client kept the status on the device.
    const std::string& DeprecatedID() const { return m_DeprecatedID; }
    ConditionType GetConditionType() const { return m_ConditionType; }
    const std::string& ConditionKey() const { return m_ConditionKey; }
    const std::string& ConditionValue() const { return m_ConditionValue; }
    const std::string& AnalyticsID() const { return m_AnalyticsID; }
    const std::string& AnalyticsRequirment() const { return m_AnalyticsRequirment; }

    /// What is wrong with the condition, if anything.
    std::string ValidateCondition() const;

private:
    bool m_Enabled = false;
    std::string m_DeprecatedID;
    ConditionType m_ConditionType = ConditionType::Days;
    FeatureStatus m_FeatureStatus = FeatureStatus::Hidden;
    std::string m_ConditionKey;
    std::string m_ConditionValue;
    std::string m_AnalyticsID;
    std::string m_AnalyticsRequirment;
};

class FeatureTokenDB : public KeyDBBase<FeatureTokenDB, FeatureTokenData>, public virtual IDataValidate {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnDataValidate() override;
};
