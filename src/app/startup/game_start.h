#pragma once

#include <vector>

#include "analytics/telemetry/loading_analytics_director.h"
#include "analytics/telemetry/timed_step_logger_hlogs.h"
#include "engine/scene/behaviour.h"

class SplashScreenPlaylist;

/// In the first scene: brings the client from a cold start to its first game state. No step has a time-out.
class GameStart : public engine::Behaviour {
    QUOR_TYPE(GameStart);

public:
    /// Runs once the first scene has loaded, before the sequence begins.
    static void Initialize();
    /// Explains the use of the device's storage. No step of the sequence needs it.
    static void OpenStoragePermission();

private:
    void Start() override;

    Routine Run();
    Routine StartAnalytics();
    void StartBootFlow();
    /// A stored account of the other flavour makes this launch a fresh install.
    void CheckFlavourOfAccount();
    Routine ConnectToEndpoints();
    /// Until a document for this build is held. Each failure that the player has not yet heard of is told, with a
    /// button that tries again at once; the tries go on meanwhile.
    Routine WaitForEndpoints();
    Routine StartAds();

    Routine DoFirstLoad();
    Routine DoSubsequentLoad();
    Routine DoEverythingElse();
    Routine SettleConsent();
    void CreateManagers() const;
    Routine StartTavorin();
    void StartOutsideServices();

    Ref<LoadingAnalyticsDirector> m_LoadingAnalyticsDirector;
    TimedStepLoggerHLogs m_Logger;
    /// The templates of the objects that last as long as the application.
    std::vector<Ref<engine::SceneObject>> m_Managers;
    Ref<SplashScreenPlaylist> m_F2PPlaylist;
    Ref<SplashScreenPlaylist> m_TavorinPlaylist;
};
