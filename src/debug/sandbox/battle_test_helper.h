#pragma once

#include "core/states/game_state_message.h"

/// Clears a one-shot battle test: once a battle has started with "Battle Test Once" on, every later change to a state
/// other than a battle, and the application's end, clear the battle-test options.
class BattleTestHelper {
public:
    /// Run once when the application starts.
    static void OnLoad();
    static void OnQuit();
    static void OnTransitionStart(const GameStateMessage::StateChange& data);

    /// Set for good by the first one-shot battle test.
    static bool ClearsBattleTest() { return s_ClearBattleTest; }

private:
    static inline bool s_ClearBattleTest = false;
};
