/*
 * Registers two handlers at application start that share one flag, raised when a one-shot battle
 * starts and never lowered.
 */
#include "debug/sandbox/battle_test_helper.h"

#include "core/options/quor_debug_options.h"
#include "engine/scene/application.h"

void BattleTestHelper::OnLoad() {
    engine::Application::Quitting() += &BattleTestHelper::OnQuit;
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnStateChangeStart, &BattleTestHelper::OnTransitionStart);
}

void BattleTestHelper::OnTransitionStart(const GameStateMessage::StateChange& data) {
    if (data.State == GameState::Battle) {
        // Read on entry, since the option may be cleared before the battle ends; a change from
        // battle to battle clears nothing.
        if (QuorDebugOptions::BattleTestOnce.IsSet()) s_ClearBattleTest = true;
    } else if (s_ClearBattleTest) {
        QuorDebugOptions::ClearBattleTest();
    }
}

void BattleTestHelper::OnQuit() {
    if (s_ClearBattleTest) QuorDebugOptions::ClearBattleTest();
}

QUOR_LOAD_HOOK(ApplicationStart, BattleTestHelper::OnLoad);
