/*
 * Declares the settings row and its table, with named static accessors that pair a key with its
 * fallback, so callers need to know neither. Cells are parsed once at import, and reading only
 * picks the stored text or number. The accessors search the live table on each call and keep no
 * row, so a reload shows at the next read.
 */
#pragma once

#include "data/tables/data_table.h"

/// One global setting: its "Value" cell as written, and as a number.
class GlobalTunableData : public DataBin, public virtual IDataPostImport {
    QUOR_TYPE(GlobalTunableData);

public:
    // The same text as `StringValue`. The reference points into the row and must not outlive it.
    const std::string& Value() const { return m_StringValue; }
    const std::string& StringValue() const { return m_StringValue; }
    /// Both are 0 when the cell is no number.
    int IntValue() const { return m_IntValue; }
    // The number unrounded: a cell of "0.08" gives 0.08 here and 0 from `IntValue`.
    float FloatValue() const { return m_FloatValue; }

    // Changes the text of one particular row and leaves its numbers as the import set them.
    void OnDataPostImport() override;

private:
    // Sets all three fields from one cell, so that they agree. A cell that is no number changes
    // only the text.
    void ImportValue(const std::string& raw);

    std::string m_StringValue;
    // The starting 0 matters here and below, as a cell that is no number never overwrites it.
    int m_IntValue = 0;
    float m_FloatValue = 0;
};

/// The global settings. Each can be read at any time: it has its default until the tables are loaded, and when its
/// key is missing.
class GlobalTunableDB : public DataBaseBin<GlobalTunableDB, GlobalTunableData>,
                        public virtual IDataValidate,
                        public virtual IOverrideExcelToJsonSerialization {
public:
    // The keys that validation asks for. An accessor whose key is not listed still works and falls
    // back to its default.
    static const std::array<std::string_view, 35> VALIDATE_IDS_EXIST;

    // The default stands in for a missing table or row only. A row whose cell is text gives 0,
    // even where the default is 300.
    static float GetFloat(std::string_view id, float defaultValue);
    // Fractions are rounded to the nearest whole number, not cut off: a cell of "2.7" reads as 3.
    static int GetInt(std::string_view id, int defaultValue);
    // Returns a copy, so the result outlives a reload of the tables. A missing row and an empty
    // cell both give an empty string.
    static std::string GetString(std::string_view id);

    // With a default of 0, a caller cannot tell a missing setting from one that is set to 0.
    static int HealthGlobeThreshold() { return GetInt("HealthGlobeThreshold", 0); }
    static float WaitForReviveSec() { return GetFloat("WaitForReviveSec", 0); }
    static float DefaultToastDuration() { return GetFloat("DefaultToastDuration", 0); }
    static int DefaultSeed() { return GetInt("DefaultSeed", 0); }
    // The key, not the method's name, must match the table, and here the two differ. The default
    // of 300 becomes 10 while the debug option for frequent polling is set.
    static float EndpointPolling() { return GetPollingPeriod("EndpointUpdatePeriod", 300); }
    static float MailPolling() { return GetPollingPeriod("MailUpdatePeriod", 300); }
    static float LinkStatusPolling() { return GetPollingPeriod("LinkStatusPolling", 300); }
    static float EventPolling() { return GetPollingPeriod("EventUpdatePeriod", 600); }
    static float WeeklyDashPreviousRewardAvailablePercent() {
        return GetFloat("WeeklyDashPreviousRewardAvailablePercent", 0);
    }
    // The key shortens "Memory" to "Mem". A change to it must also be made in the table and in
    // `VALIDATE_IDS_EXIST`.
    static int LowResAtlasMemoryThreshold() { return GetInt("LowResAtlasMemThreshold", 1500); }
    static int ManualGCMemoryThreshold() { return GetInt("ManualGCMemThreshold", 1500); }
    static int RequiredAdMemoryThresholdMB() { return GetInt("RequiredAdMemoryThresholdMB", 500); }
    static std::string SupportEmailAddress() { return GetString("SupportEmailAddress"); }
    static std::string TavorinSupportLink() { return GetString("TavorinSupportLink"); }
    static std::string TavorinDeleteAccountLink() { return GetString("TavorinDeleteAccountLink"); }
    // The default start, 23, is greater than the default end, 6, so code that uses the pair cannot
    // assume that start comes before end.
    static int NotificationRestrictedStart() { return GetInt("NotificationRestrictedStart", 23); }
    static int NotificationRestrictedEnd() { return GetInt("NotificationRestrictedEnd", 6); }
    static int NotificationGap() { return GetInt("NotificationGap", 15); }
    static int NotificationMinDelay() { return GetInt("NotificationMinDelay", 240); }
    static std::string NotificationChannelName() { return GetString("NotificationChannelName"); }
    static std::string NotificationChannelDesc() { return GetString("NotificationChannelDesc"); }
    static std::string CommunityLink() { return GetString("CommunityLink"); }
    static std::string WeeklyDashChestImage() { return GetString("WeeklyDashChestImage"); }
    static int EventStoreOfferPostBattleInterval() { return GetInt("EventStoreOfferPostBattleInterval", 0); }
    static int NotificationPermissionPopupCooldown() { return GetInt("NotificationPermissionPopupCooldown", 0); }
    static int UnseenNewsDisplayPriority() { return GetInt("UnseenNewsDisplayPriority", 0); }
    static int MaxEncounterCost() { return GetInt("MaxEncounterCost", 0); }
    static int MaxSingleWaveEncounterCost() { return GetInt("MaxEncounterCost_WaveSingle", 0); }
    static int MaxTotalWaveEncounterCost() { return GetInt("MaxEncounterCost_WaveTotal", 0); }
    static int MaxRoomCost_Normal() { return GetInt("MaxRoomCost_Normal", 0); }
    static int MaxRoomCost_Wave() { return GetInt("MaxRoomCost_Wave", 0); }
    static float PersonalOfferShowFrequency() { return GetFloat("PersonalOfferShowFrequency", 0); }
    static int ItemMaxLimit() { return GetInt("ItemMaxLimit", 0); }
    static std::string TasksResetTime() { return GetString("TasksResetTime"); }
    // The major and minor version are already in front of the cell's text, added after import.
    static std::string ClientVersionValidation() { return GetString("ClientVersionValidation"); }
    static int BootstrapAnalyticsThreshold() { return GetInt("BootstrapAnalyticsThreshold", 0); }
    static float TopTavorinButtonOffset() { return GetFloat("TopTavorinButtonOffset", 0.08f); }
    static std::string AttributionOrganicCampaign() { return GetString("AttributionOrganicCampaign"); }
    // This key is not in `VALIDATE_IDS_EXIST`, so its absence shows only as the default of 0.
    static float StoreItemTagRemovalDelayInSeconds() { return GetFloat("StoreItemTagRemovalDelay", 0); }

    std::string OnDataValidate() override { return ValidateIDsExist(VALIDATE_IDS_EXIST); }
    std::string OnSerializeServerJson() override { return SerializeDefaultServerJson(); }

private:
    // Private, so other code gets polling periods through the named accessors, each with its own
    // key and default.
    static float GetPollingPeriod(std::string_view id, float defaultValue);
};
