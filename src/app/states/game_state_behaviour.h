#pragma once

#include "core/states/game_state_message.h"
#include "engine/scene/behaviour.h"

/// The base of a component that follows changes of game state. An override of `Awake` or `OnDestroy` calls this
/// class's too.
class GameStateBehaviour : public engine::Behaviour {
protected:
    void Awake() override;
    void OnDestroy() override;

    /// Once for each transition, when its progress is full.
    virtual void GameStateTransitionFinished() {}
    /// These two run only in frames in which no change of state is complete.
    virtual void GameStateStart() {}
    virtual void GameStateUpdate() {}

private:
    void Update() override;
    void OnGameStateTransitionStarted(const GameStateMessage::StateChange& data);

    bool m_GameStateTransitionFinished = false;
    bool m_GameStateStarted = false;
};
