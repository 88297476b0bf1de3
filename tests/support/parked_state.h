#pragma once

#include "app/states/game_state.h"

namespace test {

/// Requests a game state whose change announces its start and then waits for good before unloading anything, so that
/// the game is in that state without any of its scenes, bundles or services. Once a test: the change never ends.
void EnterParkedState(GameState state);

} // namespace test
