/*
 * Imports each setting's cell as text and as numbers, and answers look-ups by ID from the live
 * table. The getters share one search that yields no row when the table or the key is missing, and
 * they then fall back to the caller's default or, for text, to an empty string.
 */
#include "data/values/global_tunables.h"

#include "core/options/quor_debug_options.h"
#include "data/values/tunable_value.h"
#include "engine/base/version.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(GlobalTunableData) {
    QUOR_FIELDS(m_StringValue, m_IntValue, m_FloatValue);
    QUOR_METHOD(ImportValue);
}

QUOR_REGISTER(GlobalTunableDB) {
    type.Mark(DatabaseSourceAttribute{"GlobalData.xlsx"});
}

namespace {

constexpr float FrequentPollingPeriod = 10;

Ref<GlobalTunableData> FindTunable(std::string_view id) {
    Ref<GlobalTunableData> row;
    // `Exists` searches without logging, so a setting read before the tables are loaded causes no
    // error report.
    if (GlobalTunableDB::Exists()) GlobalTunableDB::TryGet(id, row);
    return row;
}

/// "1.4" of "1.4.0".
std::string MajorAndMinor(const std::string& version) {
    const size_t firstDot = version.find('.');
    // For "1.4.0" the dots are at 1 and 3, so three characters remain. For "1.4" the second search
    // finds nothing and the whole string is kept.
    return firstDot == std::string::npos ? version : version.substr(0, version.find('.', firstDot + 1));
}

} // namespace

void GlobalTunableData::ImportValue(const std::string& raw) {
    m_StringValue = raw;
    // The result can be ignored because a failed parse leaves both numbers as they were, 0 in a
    // new row. "T" is plain text here, unlike in `TunableValue::Parse`.
    TunableValue::TryParseNumber(raw, m_IntValue, m_FloatValue);
}

void GlobalTunableData::OnDataPostImport() {
    // The cell holds only the end of the version: ".7" under application version "1.4.0" becomes
    // "1.4.7". A second run on the same row would add the prefix again.
    if (m_ID == "ClientVersionValidation") m_StringValue = MajorAndMinor(engine::ApplicationVersion) + m_StringValue;
}

// The size is written here and in the header, and both must change with the list. Too few entries
// would still compile and leave empty IDs at the end.
const std::array<std::string_view, 35> GlobalTunableDB::VALIDATE_IDS_EXIST{
    "HealthGlobeThreshold",
    "WaitForReviveSec",
    "DefaultToastDuration",
    "DefaultSeed",
    "EndpointUpdatePeriod",
    "MailUpdatePeriod",
    "LinkStatusPolling",
    "EventUpdatePeriod",
    "WeeklyDashPreviousRewardAvailablePercent",
    "LowResAtlasMemThreshold",
    "ManualGCMemThreshold",
    "RequiredAdMemoryThresholdMB",
    "SupportEmailAddress",
    "NotificationRestrictedStart",
    "NotificationRestrictedEnd",
    "NotificationGap",
    "NotificationMinDelay",
    "NotificationChannelName",
    "NotificationChannelDesc",
    "CommunityLink",
    "WeeklyDashChestImage",
    "EventStoreOfferPostBattleInterval",
    "NotificationPermissionPopupCooldown",
    "UnseenNewsDisplayPriority",
    "MaxEncounterCost",
    "MaxEncounterCost_WaveSingle",
    "MaxEncounterCost_WaveTotal",
    "MaxRoomCost_Normal",
    "MaxRoomCost_Wave",
    "PersonalOfferShowFrequency",
    "ItemMaxLimit",
    "TasksResetTime",
    "ClientVersionValidation",
    "BootstrapAnalyticsThreshold",
    "AttributionOrganicCampaign",
};

float GlobalTunableDB::GetFloat(std::string_view id, float defaultValue) {
    const Ref<GlobalTunableData> row = FindTunable(id);
    return row ? row->FloatValue() : defaultValue;
}

int GlobalTunableDB::GetInt(std::string_view id, int defaultValue) {
    const Ref<GlobalTunableData> row = FindTunable(id);
    return row ? row->IntValue() : defaultValue;
}

std::string GlobalTunableDB::GetString(std::string_view id) {
    const Ref<GlobalTunableData> row = FindTunable(id);
    return row ? row->StringValue() : "";
}

float GlobalTunableDB::GetPollingPeriod(std::string_view id, float defaultValue) {
    // The debug option wins over both the table and the default.
    return QuorDebugOptions::PollFrequently.IsSet() ? FrequentPollingPeriod : GetFloat(id, defaultValue);
}
