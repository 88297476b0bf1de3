#pragma once

#include <string>
#include <string_view>

#include "analytics/telemetry/timed_step_logger_hlogs.h"
#include "content/bundles/abm_base.h"
#include "core/states/game_state.h"
#include "engine/assets/loading_priority.h"
#include "engine/scene/routine.h"

/// What the client does to enter one game state. One object serves every entry into its state.
class GameStateTransition : public virtual Object {
public:
    GameState State() const { return m_GameState; }

    virtual bool IsInternetRequired() const { return false; }
    /// These two apply once the state is reached.
    virtual ABMBase::BackgroundDownloadMode GetBackgroundDownloadMode() const {
        return ABMBase::BackgroundDownloadMode::Paused;
    }
    virtual engine::ThreadPriority GetThreadPriority() const { return engine::ThreadPriority::Low; }

    void TransitionStarted(const Ref<Object>& stateChangeData) { OnTransitionStarted(stateChangeData); }
    Routine Unload(Ref<Object> stateChangeData, GameState previousState);
    Routine Load(Ref<Object> stateChangeData);
    Routine Finish(Ref<Object> stateChangeData);

    /// Loads a scene of the content bundles. Throws when there is no such scene, which ends the transition.
    Routine AwaitAsyncSceneLoad(std::string sceneName, bool additive, bool setActive, bool persistent);

    void LogTransitionStarted();
    void LogTransitionCompleted();
    void Log(std::string_view step);
    void Log(std::string_view step, std::string_view message);
    void LogError(std::string_view step);

protected:
    explicit GameStateTransition(GameState state) : m_GameState(state) {}

    virtual Routine OnUnload(Ref<Object> stateChangeData, GameState previousState);
    virtual void OnTransitionStarted(const Ref<Object>& stateChangeData) {}
    virtual Routine OnLoad(Ref<Object> stateChangeData) = 0;
    virtual Routine OnFinish(Ref<Object> stateChangeData) = 0;

private:
    TimedStepLoggerHLogs m_Logger;
    GameState m_GameState;
};
