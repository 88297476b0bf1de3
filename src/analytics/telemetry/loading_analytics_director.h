#pragma once

#include <string>
#include <vector>

#include "core/messaging/message_subscriptions.h"
#include "core/services/director.h"
#include "core/states/game_state_message.h"
#include "core/time/updatable.h"
#include "engine/base/containers.h"

enum class LoadingTimeKey {
    Defocus = -1,
    Duration = 0,
    SocialLinking,
    Gdpr,
    GdprConsent,
    StoragePopup,
    StoragePermission,
    Downloading,
    ServerCalls,
    Endpoints,
    AppTrackingTransparency,
    DevStartMenu,
    Splash,
    AccountLinkState,
    EndPointManager,
    AccountConflicted,
    AdMediation,
    ServerCallsLoginRequest,
    ServerCallsLoginIsDone,
    ServerCallsLoginIsSuccess,
    ServerCallsLoginResponse,
};

/// Adds up stretches of real time, in seconds.
class LoadingTimer {
public:
    /// Drops a stretch that is still open.
    void Start();
    void Stop();
    void Clear() { *this = {}; }

    float Duration() const { return m_Duration; }
    bool Ticking() const { return m_Ticking; }

private:
    double m_SegmentStartTime = 0;
    float m_Duration = 0;
    bool m_Ticking = false;
};

/// Times the parts of loading until the first playable state, and reports them with the time that was not spent
/// waiting on the player or in the background.
class LoadingAnalyticsDirector : public IDirector, public IUpdatable {
public:
    static constexpr const char* PROPERTY_PREFIX = "f__";

    static Ref<LoadingAnalyticsDirector> Instance() { return Director::GetOrCreate<LoadingAnalyticsDirector>(); }
    static bool IsUserInterruption(LoadingTimeKey key);

    void TryStart();
    /// Ignored once loading has finished.
    void StartLoadingTimer(LoadingTimeKey key);
    void EndLoadingTimer(LoadingTimeKey key);
    bool IsLoadingAnalyticsActive() const { return m_IsLoadingAnalyticsActive; }

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate(double deltaTime) override;

private:
    LoadingTimer& GetTimer(LoadingTimeKey key);
    void SetTicking(LoadingTimeKey key, bool ticking);
    void OnStateChangeFinish(const GameStateMessage::StateChange& change);
    void OnAppPause(const GameStateMessage::Pause& pause);
    void SuspendTimers();
    void ResumeTimers();
    void SendStarted();
    void SendFinished() const;
    void Clear();

    OrderedMap<LoadingTimeKey, LoadingTimer> m_LoadingTimeStepAnalytics;
    std::vector<LoadingTimeKey> m_DefocusList;
    bool m_IsGameStateLoadingFinished = false;
    bool m_IsLoadingAnalyticsActive = false;
    bool m_Paused = false;
    std::string m_EventID;
    std::string m_Origin;
    MessageSubscriptions m_Subscriptions;
};
