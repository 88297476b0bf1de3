#pragma once

#include <string>

#include "account/account_substate.h"
#include "analytics/model/analytics_message.h"
#include "core/messaging/message_subscriptions.h"
#include "core/states/game_state_message.h"
#include "core/util/timers.h"

/// Cuts the player's time into game sessions: a launch, or a return after more than five minutes in the background.
class SessionAnalyticsDirector : public IDirector {
public:
    using SessionTrigger = ::SessionTrigger;

    static Ref<SessionAnalyticsDirector> Instance() { return Director::GetOrCreate<SessionAnalyticsDirector>(); }

    /// The start of the launch's session is announced only when the boot has ended.
    void StartGameSession(SessionTrigger trigger);
    bool SessionWasTriggeredByNotification() const;

    /// Empty before the first session.
    const std::string& SessionID() const { return m_SessionID; }
    const std::string& SessionTriggerID() const { return m_SessionTriggerID; }
    const std::string& SessionTriggerMessage() const { return m_SessionTriggerMessage; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void SetTrigger(SessionTrigger trigger, std::string id, std::string message);
    void CheckLocalNotification();
    void CheckPushNotification();
    void RouteSessionStart();
    void RouteSessionEnd(std::string endType);
    void OnBootstrapStart(NullMessageData);
    void OnBootstrapEnd(NullMessageData);
    void OnAppPause(const GameStateMessage::Pause& pause);
    void OnAppQuit(const GameStateMessage::Quit& quit);

    SessionTrigger m_SessionTrigger = SessionTrigger::Launch;
    std::string m_SessionID;
    std::string m_SessionTriggerID = "na";
    std::string m_SessionTriggerMessage = "na";
    /// How long the session had lasted when the game last went to the background; -1 when it has not.
    int64_t m_LastRecordedDuration = -1;
    SafeStopwatch m_LastSessionTimer;
    SafeStopwatch m_PauseTimer;
    bool m_SessionAnalyticWasSent = true;
    MessageSubscriptions m_Subscriptions;
};

class SessionAnalyticsManagerData : public DiskDirectorData {};

/// Knows whether the current game session is the account's first.
class AccountSessionAnalytics : public QuorAccountSubstate<SessionAnalyticsManagerData> {
public:
    bool IsFirstSession() const { return m_IsFirstSession; }

    DiskDirectorType Type() const override { return DiskDirectorType::ClientServer; }
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnInitializeFromDisk(bool firstInit) override { m_IsFirstSession = firstInit; }
    void OnInitializeFromServer(const LoginResponse& login) override;
    void OnSessionEnd(const AnalyticsMessage::EndSessionData&) { m_IsFirstSession = false; }

    bool m_IsFirstSession = false;
};
