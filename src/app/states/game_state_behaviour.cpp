/*
 * Turns the state manager's progress into callbacks for each transition. The start message clears
 * two latches, and the frame update sets each again as it makes the call that the latch guards.
 */
#include "app/states/game_state_behaviour.h"

#include "app/states/game_state_manager.h"

void GameStateBehaviour::Awake() {
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnStateChangeStart,
                                     Bind(this, &GameStateBehaviour::OnGameStateTransitionStarted));
}

void GameStateBehaviour::OnDestroy() {
    GameStateMessage::DeregisterAction(GameStateMessage::Type::OnStateChangeStart,
                                       Bind(this, &GameStateBehaviour::OnGameStateTransitionStarted));
}

void GameStateBehaviour::Update() {
    // The latch is touched only once the manager allows updates, so frames before that do not use
    // up the callback.
    if (GameStateManager::CanUpdateGameStateBehaviours() && !std::exchange(m_GameStateTransitionFinished, true))
        GameStateTransitionFinished();
    if (GameStateManager::IsStateChangeComplete()) return;
    if (!std::exchange(m_GameStateStarted, true)) GameStateStart();
    GameStateUpdate();
}

void GameStateBehaviour::OnGameStateTransitionStarted(const GameStateMessage::StateChange&) {
    m_GameStateTransitionFinished = false;
    m_GameStateStarted = false;
}
