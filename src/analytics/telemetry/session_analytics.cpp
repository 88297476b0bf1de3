#include "analytics/telemetry/session_analytics.h"

#include "account/server/login_response.h"
#include "analytics/events/analytics_manager.h"
#include "analytics/model/analytics_util.h"
#include "analytics/telemetry/bootstrap_analytics.h"
#include "engine/reflect/register.h"
#include "platform/notifications/quor_push_notifications.h"

QUOR_REGISTER(SessionAnalyticsDirector) {
    type.Mark(PersistentDirector{});
}
QUOR_REGISTER(SessionAnalyticsManagerData) {}
QUOR_REGISTER(AccountSessionAnalytics) {}

namespace {

using Kind = AnalyticsMessage::Type;

/// A longer stay in the background ends the session.
constexpr int64_t MaxBackgroundSeconds = 300;

} // namespace

void SessionAnalyticsDirector::OnCreate() {
    using Self = SessionAnalyticsDirector;
    m_Subscriptions.Add<AnalyticsMessage>(Kind::BootstrapStart, Bind(this, &Self::OnBootstrapStart));
    m_Subscriptions.Add<AnalyticsMessage>(Kind::BootstrapEnd, Bind(this, &Self::OnBootstrapEnd));
    m_Subscriptions.Add<GameStateMessage>(GameStateMessage::Type::OnAppPause, Bind(this, &Self::OnAppPause));
    m_Subscriptions.Add<GameStateMessage>(GameStateMessage::Type::OnAppQuit, Bind(this, &Self::OnAppQuit));
}

void SessionAnalyticsDirector::OnDestroy() {
    m_Subscriptions.Clear();
}

void SessionAnalyticsDirector::StartGameSession(SessionTrigger trigger) {
    if (m_LastRecordedDuration >= 1) {
        RouteSessionEnd("background");
        m_LastRecordedDuration = -1;
    }
    m_SessionID = AnalyticsUtil::NewUUID();
    m_LastSessionTimer.Reset();
    SetTrigger(trigger, AnalyticsUtil::NA, AnalyticsUtil::NA);
    CheckLocalNotification();
    CheckPushNotification();
    m_SessionAnalyticWasSent = false;
}

bool SessionAnalyticsDirector::SessionWasTriggeredByNotification() const {
    return m_SessionTrigger == SessionTrigger::Local_Notification ||
           m_SessionTrigger == SessionTrigger::Push_Notification;
}

void SessionAnalyticsDirector::SetTrigger(SessionTrigger trigger, std::string id, std::string message) {
    m_SessionTrigger = trigger;
    m_SessionTriggerID = std::move(id);
    m_SessionTriggerMessage = std::move(message);
}

void SessionAnalyticsDirector::CheckLocalNotification() {
    if (const auto opener = NotificationManager::Instance()->GetLastNotificationTriggered()) {
        SetTrigger(SessionTrigger::Local_Notification, opener->m_Id, opener->m_Header);
        engine::Log::Info("[AccountSessionAnalytics] Opened from Android Notification: " + opener->m_Id);
        return;
    }
    engine::Log::Info("[AccountSessionAnalytics] could not get last notification.");
}

void SessionAnalyticsDirector::CheckPushNotification() {
    engine::Log::Info("[AccountSessionAnalytics] before push notification check");
    if (const auto push = QuorPushNotifications::CurrentData(); push && push->LaunchedFromPush) {
        SetTrigger(SessionTrigger::Push_Notification, push->CampaignName().value_or(""), push->Message);
        return;
    }
    engine::Log::Info("[AccountSessionAnalytics] did not launch from push notification");
}

void SessionAnalyticsDirector::RouteSessionStart() {
    AnalyticsMessage::Route(
        Kind::SessionStart,
        AnalyticsMessage::StartSessionData(m_SessionID, m_SessionTrigger, m_SessionTriggerID, m_SessionTriggerMessage));
    m_SessionAnalyticWasSent = true;
}

void SessionAnalyticsDirector::RouteSessionEnd(std::string endType) {
    AnalyticsMessage::Route(
        Kind::SessionEnd,
        AnalyticsMessage::EndSessionData{{.SessionID = m_SessionID}, std::move(endType), m_LastRecordedDuration});
}

void SessionAnalyticsDirector::OnBootstrapStart(NullMessageData) {
    if (const auto manager = Director::Get<AnalyticsManager>()) manager->BeginTimedEvent("bootstrap");
}

void SessionAnalyticsDirector::OnBootstrapEnd(NullMessageData) {
    if (m_SessionAnalyticWasSent) return;
    CheckPushNotification();
    RouteSessionStart();
}

void SessionAnalyticsDirector::OnAppPause(const GameStateMessage::Pause& pause) {
    if (pause.Paused) {
        m_LastRecordedDuration = m_LastSessionTimer.GetUpdatedElapsedTime();
    } else if (m_PauseTimer.GetUpdatedElapsedTime() > MaxBackgroundSeconds && !BootstrapAnalytics::Started()) {
        StartGameSession(SessionTrigger::Background);
        RouteSessionStart();
    }
    m_PauseTimer.Reset();
}

void SessionAnalyticsDirector::OnAppQuit(const GameStateMessage::Quit&) {
    RouteSessionEnd("close");
}

void AccountSessionAnalytics::OnCreate() {
    QuorAccountSubstate::OnCreate();
    AnalyticsMessage::RegisterAction(Kind::SessionEnd, Bind(this, &AccountSessionAnalytics::OnSessionEnd));
}

void AccountSessionAnalytics::OnDestroy() {
    AnalyticsMessage::DeregisterAction(Kind::SessionEnd, Bind(this, &AccountSessionAnalytics::OnSessionEnd));
}

void AccountSessionAnalytics::OnInitializeFromServer(const LoginResponse& login) {
    m_IsFirstSession = login.new_account;
}
