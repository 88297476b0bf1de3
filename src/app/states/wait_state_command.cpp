#include "app/loading/splash_screen_player.h"
#include "app/states/game_state_manager.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/host/scenario_command.h"

/// Waits until a game state is reached and uncovered. A state before the game, which always leads on to another, is
/// reached as soon as its transition begins.
class WaitStateCommand : public engine::ScenarioCommand {
    void Check() const override { Wanted(); }

    bool Step(engine::Scenario&) override {
        const GameState state = GameStateManager::GetGameState();
        if (state != Wanted()) return Waiting(Concat("the state is ", state));
        if (!GameStateManager::IsInGame()) return true;
        if (!GameStateManager::IsStateChangeComplete()) return Waiting("its transition has not ended");
        return !SplashScreenPlayer::IsPlaying() || Waiting("the loading screen still covers it");
    }

    GameState Wanted() const {
        GameState state{};
        if (!TryParseEnum(Argument(0), state)) throw engine::FormatException(Argument(0) + " is no game state");
        return state;
    }
};

QUOR_SCENARIO_COMMAND(WaitStateCommand, "wait-state NAME");
