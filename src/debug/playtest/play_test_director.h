#pragma once

#include <string>

#include "core/services/director_marks.h"
#include "core/states/game_state_message.h"
#include "engine/scene/behaviour.h"
#include "run/battle_message.h"

class SOPlayTestConfig;

/// Runs one play test for the rest of the process: the game-state machine asks it before each change whether to take
/// the change elsewhere, waits for it while a state loads, and it hears of every finished change and room state. Only
/// `PlayTestStart` makes it, so an ordinary start has none and no change is ever taken elsewhere.
class PlayTestDirector : public IDirector, public ILoadingDirector {
    QUOR_TYPE(PlayTestDirector);

public:
    void OnCreate() override;
    void OnDestroy() override;

    /// The asset name of the running play test.
    std::string Name() const;
    const Ref<SOPlayTestConfig>& Config() const { return m_Config; }

    Routine Initialize(Ref<SOPlayTestConfig> config);
    bool TryHijackGameStateTransition(GameState enteringGameState, const Ref<Object>& enteringGameStateContext,
                                      GameState& hijackedState, Ref<Object>& hijackedStateContext);

    void StartLoading(GameState gameState, const Ref<Object>& gameStateContext) override;
    bool IsLoadingDone() override { return m_LoadingDone; }

private:
    Routine LoadGameState(GameState gameState, Ref<Object> gameStateContext);
    void OnGameStateTranstionFinished(const GameStateMessage::StateChange& msg);
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);

    Ref<SOPlayTestConfig> m_Config;
    bool m_LoadingDone = false;
};

/// The one object of a play-test scene: makes the director, runs the play test's start, then opens the game's first
/// scene in place of its own.
class PlayTestStart : public engine::Behaviour {
    QUOR_TYPE(PlayTestStart);

public:
    /// The scene that the game starts from.
    static constexpr const char* GameStartScene = "Startup";

private:
    void Start() override;
    Routine StartPlayTest();

    Ref<SOPlayTestConfig> m_Config;
};
