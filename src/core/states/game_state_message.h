#pragma once

#include "core/messaging/messaging.h"
#include "core/states/game_state.h"
#include "engine/net/reachability.h"

/// Announces the phases of a change of game state, and what happens to the application around the game.
struct GameStateMessage : Messaging<GameStateMessage> {
    enum class Type {
        OnStateChangeStart,
        /// In place of `OnStateChangeFinish` when another change follows at once.
        OnStateChangeContinue,
        OnStateChangeFinish,
        OnAppPause,
        OnAppQuit,
        NetworkStateChange,
    };

    struct StateChange : virtual Object, IMessageData {
        StateChange(GameState state, GameState previousState, Ref<Object> context)
            : State(state), PreviousState(previousState), Context(std::move(context)) {}

        const GameState State;
        const GameState PreviousState;
        const Ref<Object> Context;
    };

    struct Pause : virtual Object, IMessageData {
        explicit Pause(bool paused) : Paused(paused) {}

        bool Paused;
    };

    struct Quit : virtual Object, IMessageData {};

    struct NetworkState : IMessageData {
        engine::NetworkReachability Network{};
    };

    /// Sort orders for handlers.
    struct CompletePriority {
        static constexpr int32_t First = INT32_MIN;
        static constexpr int32_t Default = 0;
        static constexpr int32_t Last = INT32_MAX;
    };
};
