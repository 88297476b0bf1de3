#pragma once

#include "app/states/game_state_transition.h"
#include "core/states/game_state.h"

namespace test {

/// Enters its state by announcing its start, and then waits for good before unloading anything.
class ParkedTransition : public GameStateTransition {
public:
    explicit ParkedTransition(GameState state) : GameStateTransition(state) {}

    bool Entered = false;

private:
    Routine OnUnload(Ref<Object>, GameState) override {
        Entered = true;
        co_await WaitUntil([] { return false; });
    }
    Routine OnLoad(Ref<Object>) override { co_return; }
    Routine OnFinish(Ref<Object>) override { co_return; }
};

/// Requests a game state whose change announces its start and then waits for good before unloading anything, so that
/// the game is in that state without any of its scenes, bundles or services. Once a test: the change never ends.
void EnterParkedState(GameState state);

} // namespace test
