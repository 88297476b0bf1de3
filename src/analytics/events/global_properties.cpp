/*
 * Maintains the game-wide analytics properties, a single map owned by AnalyticsDirector. One
 * method seeds the map with placeholder values, and the other refreshes it in place from the
 * device, the account record, the loaded game data and the live account. The refresh is split into
 * helpers that all write to the same map. Where a source may not exist yet, a helper either writes
 * NA or leaves the key alone, and a key left alone keeps whatever the seed or the last refresh put
 * there.
 */
#include "account/account_inventory.h"
#include "account/account_progress.h"
#include "account/account_record.h"
#include "account/quor_account.h"
#include "analytics/dispatch/analytics_director.h"
#include "analytics/events/analytics_manager.h"
#include "analytics/model/analytics_util.h"
#include "analytics/telemetry/session_analytics.h"
#include "analytics/telemetry/user_properties.h"
#include "app/config/endpoint_manager.h"
#include "app/login/data_variant_director.h"
#include "data/tables/db_manager.h"
#include "fx/quality/quality_manager.h"
#include "items/keys/key_data.h"
#include "network/internet_reachability_director.h"
#include "platform/consent/gdpr_manager.h"
#include "platform/device/device_util.h"
#include "store/purchases/account_store.h"

namespace {

using AnalyticsUtil::NA;
using AnalyticsUtil::OrNA;
using MasterHarnvik::Analytics::AnalyticsDirector;

// Has three outcomes, not two: until the GDPR terms are accepted the answer is NA, so "Failed" is
// reported only for a player who accepted them and did not pass the gate.
const char* GetAgeGate() {
    const auto consent = Director::Get<GDPRManager>();
    if (!consent || !consent->AcceptedGDPR()) return NA;
    return consent->AgeGatePassed() ? "Passed" : "Failed";
}

const char* GetConnectionMode() {
    switch (Core::InternetReachabilityDirector::InternetReachability()) {
        case engine::NetworkReachability::CarrierDataNetwork: return "cell";
        case engine::NetworkReachability::LocalAreaNetwork: return "wifi";
        // Any reachability value other than the two above counts as offline.
        default: return "offline";
    }
}

// Battery, temperature and connection are sampled on each call, so they describe the moment of the
// refresh and not the moment an event is later read.
void UpdateDevice(AnalyticAttributes& properties) {
    properties["s__Data_Collector_Anonymous_ID"] = AnalyticsUtil::GetInstallUID();
    properties["i32__Battery_Capacity_Remaining"] = DeviceUtil::GetBatteryPercent();
    properties["i32__Device_CPU_Temperature"] = DeviceUtil::GetCPUTemp();
    properties["s__Battery_Status"] = DeviceUtil::GetBatteryStatus();
    properties["s__Country"] = DeviceUtil::GetCountryCode();
    properties["s__country_ip"] = DeviceUtil::GetCountryCodeFromIP();
    properties["s__Device_ID"] = DeviceUtil::GetUserDeviceID();
    properties["s__Device_Model_ID"] = DeviceUtil::GetDeviceModelID();
    properties["s__Game_Title"] = DeviceUtil::GetGameTitle();
    properties["s__Platform"] = DeviceUtil::GetUserPlatform();
    properties["d__Local_Time"] = AnalyticsUtil::TimeToStringLocal(UserProperties::GetMorvekLocalTime());
    properties["d__Timestamp"] = AnalyticsUtil::TimeToStringUTC(UserProperties::GetMorvekUTCTime());
    properties["s__Client_Build_Version"] = AnalyticsUtil::GetBuildVersion();
    properties["s__install_uuid"] = AnalyticsUtil::GetInstallUUID();
    properties["s__connection_mode"] = GetConnectionMode();
    properties["s__device_quality"] = QualityManager::GetAnalyticsProperty();
}

void UpdatePlayer(AnalyticAttributes& properties) {
    // The record is dereferenced straight away, so it has to exist before the first refresh.
    const auto record = AccountRecordDirector::Record();
    properties["s__Harnvik_PUID"] = OrNA(record->AccountID());
    // Creation version and creation time have separate validity checks, so one can be NA while the
    // other is reported.
    properties["s__game_data_install_version"] = record->IsCreationAVValid() ? Concat(record->CreationAV()) : NA;
    properties["d__User_Game_Creation_Time"] =
        record->IsCreationTSValid() ? AnalyticsUtil::TimeToStringUTC(record->CreationDate()) : NA;
    properties["s__Client_Build_Version_Game_Creation"] = OrNA(record->CreationBV());
    properties["b__tester_account"] = AnalyticsUtil::IsTesterAccount();
    properties["s__age_gate"] = GetAgeGate();
    // The session ID is not among the seeded keys. Without a session director the key stays
    // absent, or keeps the ID from an earlier refresh.
    if (const auto session = Director::Get<SessionAnalyticsDirector>())
        properties["s__game_session_id"] = session->SessionID();
}

void UpdateGameData(AnalyticAttributes& properties) {
    // With no current endpoint the version is not touched, so after seeding it reads "0" until an
    // endpoint is found.
    if (Ref<Endpoint> endpoint; EndpointManager::TryGetCurrentEndpoint(endpoint))
        properties["s__game_data_version"] = Concat(endpoint->GetDataBundleVersion());

    const auto variants = Director::Get<DataVariantDirector>();
    // Every later use of variants depends on this flag, which also covers the null check.
    const bool isAssigned = variants && variants->Initialized();
    // The data variant needs loaded tables as well as an assignment, while the test name and
    // audience below need only the assignment.
    properties["s__game_data_variant"] = isAssigned && DBManager::IsDataAvailable() ? DBManager::Variant() : NA;
    properties["s__ab_test_name"] = isAssigned ? variants->TestName() : NA;
    properties["s__ab_test_audience"] = isAssigned ? variants->AudienceName() : NA;
    // Before the first assignment the group still shows its seeded NA, and the variant key, which
    // is not seeded, is missing from the map.
    if (!isAssigned) return;
    properties["s__ab_test_group"] = variants->TestGroup();
    properties["s__ab_test_variant"] = variants->Variant();
}

void UpdateAccount(AnalyticAttributes& properties) {
    // An event may be sent while the account is still making its substates, or is being taken apart.
    const auto inventory = Director::Get<AccountInventory>();
    const auto progress = Director::Get<AccountProgress>();
    // If any one of these is missing, the whole group is skipped and its properties keep their
    // previous values, so a half-built account never mixes fresh and missing numbers.
    if (!Director::Exists<QuorAccount>() || !DBManager::IsDataAvailable() || !inventory || !progress) return;
    if (const auto sessions = Director::Get<AccountSessionAnalytics>())
        properties["s__first_session"] = sessions->IsFirstSession() ? "true" : "false";
    // The inventory holds levels gained, not the level itself: a quantity of 0 is reported as
    // level 1, and 4 as level 5.
    properties["i32__player_level"] = inventory->GetKeyQuantity(KeyData::AccountLevelID) + 1;
    properties["f__normal_chapter_progress"] = progress->GetCompletedCampaignChapterProgress();
    if (const auto store = Director::Get<AccountStore>()) properties["f__Total_Spent"] = store->CashSpent();
    properties["i32__Global_Session_Number"] = AnalyticsUtil::GetSessionCount();
}

} // namespace

void AnalyticsManager::AddCustomProperties() {
    // insert leaves keys that are already present untouched, so calling this again would not reset
    // refreshed values to the placeholders.
    AnalyticsDirector::Instance()->GameProperties.insert({
        {"s__Harnvik_PUID", NA},
        {"s__connection_mode", 0},
        {"s__device_quality", NA},
        {"s__install_uuid", NA},
        {"b__tester_account", AnalyticsUtil::IsTesterAccount()},
        {"i32__player_level", 0},
        {"s__first_session", NA},
        {"f__normal_chapter_progress", 0},
        {"s__age_gate", NA},
        {"s__game_data_version", "0"},
        {"s__game_data_variant", NA},
        {"s__ab_test_group", NA},
        {"s__ab_test_name", NA},
        {"s__ab_test_audience", NA},
        {"s__UID", ""},
        {"i32__Battery_Capacity_Remaining", 0},
        {"i32__Device_CPU_Temperature", 0},
        {"s__Battery_Status", ""},
        {"s__Country", ""},
        {"s__country_ip", ""},
        {"s__Device_ID", ""},
        {"s__Device_Model_ID", ""},
        {"s__Game_Title", ""},
        {"s__Platform", ""},
        {"s__UUID", ""},
        {"d__Local_Time", ""},
        {"d__Timestamp", ""},
        {"d__User_Game_Creation_Time", ""},
        {"f__Total_Spent", 0},
        {"i32__Global_Session_Number", 0},
        {"s__Client_Build_Version", ""},
        {"s__Client_Build_Version_Game_Creation", ""},
        {"s__Name", ""},
        {"s__Data_Collector_Anonymous_ID", ""},
    });
}

void AnalyticsManager::UpdateCustomProperties() {
    // This must stay a reference. A copy would take all the updates below and leave the director's
    // map unchanged.
    AnalyticAttributes& properties = AnalyticsDirector::Instance()->GameProperties;
    properties["s__UID"] = OrNA(m_UID);
    UpdateDevice(properties);
    UpdatePlayer(properties);
    UpdateGameData(properties);
    UpdateAccount(properties);
}
