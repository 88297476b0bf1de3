#pragma once

#include <string_view>

#include "app/states/loading_percent.h"
#include "core/states/game_state_message.h"
#include "core/states/game_states.h"
#include "engine/base/containers.h"
#include "engine/scene/behaviour.h"

class GameStateTransition;

/// Moves the client between its game states, one transition at a time, and is the only code that creates and destroys
/// services by state. Every static operation is safe without a manager.
class GameStateManager : public engine::Behaviour, public IGameStates {
public:
    GameStateManager();

    /// The last request wins, and waits for a running transition. `Login` does not wait: it stops that transition.
    static void RequestState(GameState state, const Ref<Object>& context = nullptr);
    static Ref<GameStateManager> Create();
    static bool Exists() { return static_cast<bool>(s_Singleton); }

    /// While a transition runs, the state being entered.
    static GameState GetGameState();
    static bool IsGameState(GameState gamestate) { return HasAnyFlag(gamestate, GetGameState()); }
    static bool IsInGame() { return IsGameState(GameState::InGame); }
    static bool IsPreGame() { return GetGameState() == GameState::None; }

    static Ref<GameStateTransition> CurrentTransition();
    static bool IsInternetRequired();
    static bool IsStateChangeComplete();
    static bool CanUpdateGameStateBehaviours();

    static bool HasProgressToDisplay();
    static float GetUpdatedDisplayProgress();

    /// Has a transition serve its state in place of the one that does.
    void SetTransition(const Ref<GameStateTransition>& transition);

private:
    GameState CurrentGameState() const override { return m_State; }
    bool NeedsInternet() const override { return IsInternetRequired(); }

    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    void RequestStateInternal(GameState state, const Ref<Object>& context);
    void ForceStateInternal(GameState state, const Ref<Object>& context);

    Routine DoTransition();
    /// A state that could not be loaded: one fresh login, then the player is asked, each time, to try again.
    void RecoverFromFailedLoad(std::string_view reason);
    void StartProgress();
    Routine CheckDataVariant();
    /// True when the play test takes this change to another state, which is then forced.
    bool TryHijackByPlayTest();
    void LeavePreviousState();
    void DestroyDirectors() const;
    void CreateDirectors() const;
    Routine WaitForLoadingDirectors();
    void Step(std::string_view step, float percent);
    void EndTransition();
    void Announce(GameStateMessage::Type phase) const;

    static inline constinit Weak<GameStateManager> s_Singleton;

    GameState m_State = GameState::None;
    GameState m_RequestState = GameState::None;
    GameState m_PreviousState = GameState::None;
    RoutineHandle m_StateChangeRoutine;
    bool m_CanUpdateGameStateBehaviours = false;
    /// Loads that failed since a state of the game was last entered.
    int m_FailedLoads = 0;
    Ref<Object> m_RequestContext;
    Ref<Object> m_StateContext;
    Ref<GameStateTransition> m_Transition;
    LoadingPercent m_Progress;
    OrderedMap<GameState, Ref<GameStateTransition>> m_Transitions;
};
