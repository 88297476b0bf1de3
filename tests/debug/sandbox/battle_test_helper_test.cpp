/*
 * Checks when a test battle set up through the debug options is dropped again. The tests set up
 * the options, route state-change messages by hand in place of a running state machine, and read
 * SkipToBattle. The helper remembers that a battle has started, so the order of the messages
 * decides the outcome.
 */
#include "debug/sandbox/battle_test_helper.h"

#include "core/options/quor_debug_options.h"
#include "support/engine_test.h"

namespace {

class BattleTestHelperTest : public EngineTest {
protected:
    void SetUp() override { BattleTestHelper::OnLoad(); }

    static void Begin(GameState state) {
        GameStateMessage::Route(GameStateMessage::Type::OnStateChangeStart,
                                New<GameStateMessage::StateChange>(state, GameState::None, nullptr));
    }
    static void SetUpTest(bool once) {
        QuorDebugOptions::SetupBattleTest({.Chapter = "Chapter02"});
        // Cleared after the setup, which itself turns BattleTestOnce on; clearing it first would
        // be undone.
        if (!once) QuorDebugOptions::BattleTestOnce.Clear();
    }
};

TEST_F(BattleTestHelperTest, AOneShotTestIsClearedByEveryLaterStateButABattle) {
    SetUpTest(true);
    Begin(GameState::Login);
    EXPECT_TRUE(QuorDebugOptions::SkipToBattle.IsSet()) << "no test battle has started yet";
    Begin(GameState::Battle);
    EXPECT_TRUE(QuorDebugOptions::SkipToBattle.IsSet());
    Begin(GameState::MainMenu);
    EXPECT_FALSE(QuorDebugOptions::SkipToBattle.IsSet());

    // The mark stays: a test set up again is cleared at the next change, even before its battle.
    SetUpTest(true);
    Begin(GameState::Login);
    EXPECT_FALSE(QuorDebugOptions::SkipToBattle.IsSet());
}

TEST_F(BattleTestHelperTest, WithoutBattleTestOnceTheTestKeepsBootingIntoItsBattle) {
    SetUpTest(false);
    // Battle followed by MainMenu is the sequence that clears a one-shot test above.
    for (const GameState state : {GameState::Battle, GameState::MainMenu, GameState::Login}) Begin(state);
    EXPECT_TRUE(QuorDebugOptions::SkipToBattle.IsSet());
    EXPECT_EQ(DebugOption::GetArg(QuorDebugOptions::BattleTestChapter), "Chapter02");
    EXPECT_FALSE(BattleTestHelper::ClearsBattleTest());
}

} // namespace
