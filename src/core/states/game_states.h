#pragma once

#include "core/states/game_state.h"
#include "engine/base/object.h"

/// The game-state manager as the folders below the game see it. The manager installs itself when it is made, and
/// every question is safe without one: it answers as no manager does, with no state and no connection needed.
class IGameStates : public virtual Object {
public:
    /// While a change of state runs, the state being entered.
    virtual GameState CurrentGameState() const = 0;
    /// Whether the change of state that runs needs a connection.
    virtual bool NeedsInternet() const = 0;

    /// The one that answers from now on. It is held weakly: once it is gone, nobody answers.
    static void Install(IGameStates& states);

    static GameState GetGameState();
    static bool IsInGame() { return HasAnyFlag(GameState::InGame, GetGameState()); }
    static bool IsInternetRequired();
};
