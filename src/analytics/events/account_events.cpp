/*
 * Turns account, session and settings messages into analytics events. SubscribeAccountEvents ties
 * each message type to a handler, which gathers the message's data, and often current values from
 * other managers, into one attribute map and hands it to SendEvent. The login handler is a member
 * because it also sets m_UID; the others are free functions that reach the manager through
 * Instance.
 */
#include "account/account_message.h"
#include "account/account_tokens.h"
#include "account/quor_account.h"
#include "account/server/login_response.h"
#include "analytics/dispatch/attribution.h"
#include "analytics/events/analytics_manager.h"
#include "analytics/events/analytics_settings.h"
#include "analytics/model/analytics_message.h"
#include "analytics/model/analytics_util.h"
#include "analytics/telemetry/bootstrap_analytics.h"
#include "app/config/build_settings.h"
#include "core/build_config.h"
#include "platform/consent/gdpr_manager.h"
#include "platform/device/device_util.h"
#include "platform/notifications/notification_permission.h"
#include "platform/social/social_authenticator_director.h"

namespace {

using AnalyticsUtil::NA;

std::string GetSignInID(SocialAuthenticatorType type) {
    std::string id;
    // The lookup's result decides, not the text left in id: a failed lookup gives NA, so the
    // attribute is still sent.
    return SocialAuthenticatorDirector::Instance()->TryGetSocialAuthenticatorID(type, id) ? id : NA;
}

// A first-party ID is looked up only when the running build is for the given platform. On an iOS
// build the Android attribute is therefore NA, and on a build for neither platform both are.
std::string GetFirstPartySignInID(Core::BuildPlatform platform) {
    return Core::BuildConfig::Current().Platform == platform ? GetSignInID(SocialAuthenticatorType::FirstParty) : NA;
}

void OnAccountLinked(const AccountMessage::Linked& link) {
    // The first two attributes describe the link just made and come from the message; the other
    // four are the player's IDs as AnalyticsUtil reports them at this moment.
    AnalyticAttributes attributes{
        {"s__Platform_Account_Id", link.PlatformAuthenticatorID},
        {"s__Platform_Authenticator", link.SocialAuthenticatorCode()},
        {"s__AdID", AnalyticsUtil::GetAdID()},
        {"s__IOS_ID", AnalyticsUtil::GetIOSSignInID()},
        {"s__Social_ID", AnalyticsUtil::GetSocialNetworkID()},
        {"s__Android_ID", AnalyticsUtil::GetAndroidSignInID()},
    };
    AnalyticsManager::Instance()->SendEvent("account_linked", std::move(attributes));
}

void OnAccountRestored(const AccountMessage::Restored& restored) {
    // Both user IDs come from the message, so the event ties the abandoned account to the restored
    // one whichever of them is current by now.
    AnalyticAttributes attributes{
        {"s__Abandoned_User_Id", restored.AbandonedUserID},
        {"s__Platform_Restored", restored.RestoredAuthenticatorCode()},
        {"s__Restored_User_Id", restored.RestoredUserID},
    };
    AnalyticsManager::Instance()->SendEvent("account_restored", std::move(attributes));
}

void SendSessionStartEvent(const AnalyticsMessage::StartSessionData& session) {
    // The claim of one session is routed before any attribute is gathered. It has therefore
    // already gone out if the consent check below throws.
    AccountMessage::Route(AccountMessage::Type::AccountTokenClaimed,
                          AccountMessage::ClaimData(AccountTokenData::SESSION_COUNT_ID, 1));
    const int32_t daySessionCount = AnalyticsUtil::GetDaySessionCount();
    const auto consent = Director::Get<GDPRManager>();
    // Unlike the directors reached through Instance, this one is only fetched, so it may be
    // absent. The event needs its consent status, and throwing here means that no session event is
    // sent without it.
    if (!consent) {
        throw engine::InvalidOperationException(
            "[Analytics Manager] Tried Updating custom properties without GDPRManager");
    }
    const auto bootflow = BootflowAnalyticsDirector::Instance();
    AnalyticAttributes attributes{
        {"s__game_session_id", session.SessionID},
        {"s__Login_Method_Event", AnalyticsUtil::GetLoginMethod()},
        {"s__Session_Trigger", AnalyticsUtil::SanitizeString(session.SessionTrigger)},
        {"s__Session_Trigger_ID", session.SessionTriggerID},
        {"s__Session_Trigger_Message", session.SessionTriggerMessage},
        {"i32__Day_Session_Number", daySessionCount},
        {"i32__server_validation_fail_count", QuorAccount::User()->ServerValidationFailCount()},
        {"b__push_notif_on", NotificationPermissionManager::Instance()->PushNotifsEnabled()},
    };
    AnalyticsUtil::AddCharCappedProperty(AnalyticsUtil::GetEventCurrencies(), "s__inv_event_currencies", attributes,
                                         true);
    AnalyticsUtil::AddCharCappedProperty(AnalyticsUtil::GetInventoryStringForConsumablesDisplayed(),
                                         "s__inv_consumables", attributes, true);
    AnalyticsManager::AddInventoryCappedProperties(attributes);
    // Keys that begin with s__ carry text, so the consent status goes out as the word true or
    // false. s__is_organic holds the campaign name from the attribution controller, which is "na"
    // with the dummy one.
    attributes.insert({
        {"s__Environment", BuildSettings::Instance()->BuildEnv()},
        {"s__Build_Configuration", Core::BuildConfig::Current().IsRelease ? "release" : "debug"},
        {"i32__NB_Receipt_Invalid", AnalyticsUtil::GetIAPFailedTransactions()},
        {"i32__NB_Purchases", AnalyticsUtil::GetIAPSuccessfulTransactions()},
        {"s__gdpr_status", consent->AcceptedGDPR() ? "true" : "false"},
        {"s__Sound_Activated", AnalyticsUtil::GetSoundActive()},
        {"s__IOS_ID", AnalyticsUtil::GetIOSSignInID()},
        {"s__Android_ID", AnalyticsUtil::GetAndroidSignInID()},
        {"s__Social_ID", AnalyticsUtil::GetSocialNetworkID()},
        {"s__AdID", AnalyticsUtil::GetAdID()},
        {"f__sampling_number_generated", bootflow->GetSamplingNumber()},
        {"f__threshold_set", bootflow->GetSamplingThreshold()},
        {"s__is_organic", AttributionDirector::Instance()->GetCampaign()},
    });
    AnalyticsManager::AddInventoryProperties(attributes);
    AnalyticsManager::Instance()->SendEvent("game_session_started", std::move(attributes));
}

void OnSettingsChanged(const AnalyticsSettingsChange& change) {
    const auto onOff = [](bool on) { return on ? "on" : "off"; };
    // All six attributes go out on each change, switches as "on" or "off", and nothing marks which
    // of them the player moved.
    AnalyticAttributes attributes{
        {"s__music", onOff(change.Music)},
        {"s__sfx", onOff(change.SFX)},
        {"s__language", change.Language},
        {"s__notification_energy", onOff(change.NotificationEnergy)},
        {"s__notification_store", onOff(change.NotificationStore)},
        {"s__notification_dash", onOff(change.NotificationDash)},
    };
    AnalyticsManager::Instance()->SendEvent("settings_changed", std::move(attributes));
}

} // namespace

void AnalyticsManager::SubscribeAccountEvents() {
    using Kind = AccountMessage::Type;
    constexpr int32_t late = AccountMessage::CompletePriority::Analytics;
    // Login and link handlers ask for the analytics completion priority, which fixes their place
    // among the other subscribers to those account messages. The remaining three subscriptions
    // take the default.
    m_Subscriptions.Add<AccountMessage>(Kind::LoginComplete, Bind(this, &AnalyticsManager::OnAccountLogin), late);
    m_Subscriptions.Add<AccountMessage>(Kind::Link, &OnAccountLinked, late);
    m_Subscriptions.Add<AccountMessage>(Kind::Restored, &OnAccountRestored);
    m_Subscriptions.Add<AnalyticsMessage>(AnalyticsMessage::Type::SessionStart, &SendSessionStartEvent);
    m_Subscriptions.Add<AnalyticsMessage>(AnalyticsMessage::Type::SettingsChanged, &OnSettingsChanged);
}

void AnalyticsManager::OnAccountLogin(const LoginResponse& login) {
    // Runs for returning players too, so it must stay above the early return. The ID is kept only
    // if it differs from the user ID: title "B2" with user "A1" stores "B2", while "A1" with "A1"
    // leaves m_UID empty and clears a value from an earlier login.
    m_UID = login.user.title_player_id != login.user.user_id ? login.user.title_player_id : std::string();
    if (!login.new_account) return;
    AnalyticAttributes attributes{
        {"s__AdID", AnalyticsUtil::GetAdID()},
        {"s__IOS_ID", GetFirstPartySignInID(Core::BuildPlatform::IOS)},
        {"s__Social_ID", GetSignInID(SocialAuthenticatorType::SocialNetwork)},
        {"s__Android_ID", GetFirstPartySignInID(Core::BuildPlatform::Android)},
        {"s__Game_Language", DeviceUtil::GetDeviceLanguage()},
    };
    SendEvent("account_created", std::move(attributes));
}
