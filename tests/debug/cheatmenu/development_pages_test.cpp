/*
 * Checks the log, options and functions pages of the cheat menu. The log tests work on
 * CheatMenuDebugLog directly, after Init has started the collecting; the others press buttons and
 * check that the option or overlay behind them changed.
 */
#include "core/options/hlogs_debug_options.h"
#include "core/options/quor_debug_options.h"
#include "debug/cheatmenu/cheat_menu_input.h"
#include "debug/cheatmenu/pages/cheat_menu_debug_options_page.h"
#include "debug/overlays/debug_hud.h"
#include "engine/base/format.h"
#include "support/cheat_menu_test.h"

namespace {

using testing::ElementsAre;
using testing::SizeIs;

using DevelopmentPages = CheatMenuTest;

TEST_F(DevelopmentPages, TheLogKeepsTheLast101LinesAndFoldsRepeats) {
    CheatMenuDebugLog::Init();
    for (int line = 1; line <= 102; ++line) engine::Log::Info(Concat("line ", line));
    EXPECT_THAT(CheatMenuDebugLog::Lines(), SizeIs(101));
    EXPECT_EQ(CheatMenuDebugLog::Lines().front(), "line 2");

    // The first of the three equal lines stays, and the other two become one line with their
    // count, x2.
    for (int i = 0; i < 3; ++i) engine::Log::Info("again");
    engine::Log::Info("after");
    const std::vector<std::string> lines = CheatMenuDebugLog::Lines();
    EXPECT_THAT(std::vector(lines.end() - 3, lines.end()), ElementsAre("again", "[DUPLICATE] x2 again", "after"));
}

TEST_F(DevelopmentPages, TheLogFilterPassesListedTextsAndEveryError) {
    CheatMenuDebugLog::Init();
    // The list is split at commas, and the space after a comma is not part of the text to match.
    HLogsDebugOptions::HLogsFilter.SetString("alpha, beta");
    engine::Log::Info("has beta");
    engine::Log::Info("has neither");
    engine::Log::Error("a broken alpha");
    EXPECT_THAT(CheatMenuDebugLog::Lines(), ElementsAre("has beta", "[ERROR] a broken alpha"));
    // The stored error has no [ERROR] prefix, unlike its line in the log.
    EXPECT_EQ(CheatMenuDebugLog::LastError(), "a broken alpha");
    // Taking the errors also empties the record, so the one logged here on purpose does not stay
    // behind.
    TakeErrors();
}

TEST_F(DevelopmentPages, TheOptionsPageSwitchesAnOptionAndEditsItsArgument) {
    OpenPage("Debug Options");
    EXPECT_FALSE(Shows("Draw"));
    EXPECT_FALSE(Shows("○  Draw Projectiles"));
    // The argument field appears once the option is on. The circle belongs to the label, so the
    // text to press or type at changes with the state.
    EXPECT_FALSE(CheatMenuInput::FindFieldAfter("○  Battle Test Room ID"));

    Press("○  Battle Test Room ID");
    EXPECT_TRUE(QuorDebugOptions::BattleTestRoom.IsSet());
    Type("●  Battle Test Room ID", "Room_07");
    EXPECT_EQ(DebugOption::GetArg(QuorDebugOptions::BattleTestRoom), "Room_07");
    Press("●  Battle Test Room ID");
    EXPECT_FALSE(QuorDebugOptions::BattleTestRoom.IsSet());
    // The argument outlives switching the option off.
    EXPECT_EQ(DebugOption::GetArg(QuorDebugOptions::BattleTestRoom), "Room_07");
}

TEST_F(DevelopmentPages, TheFunctionsPageRunsMarkedFunctionsByCategory) {
    EnterState(GameState::MainMenu);
    OpenPage("Debug Functions");
    EXPECT_TRUE(Shows("Debug HUD"));
    EXPECT_TRUE(Shows("Rendering"));
    // A category has to be chosen before its functions are drawn and can be pressed.
    Press("PopUps");
    EXPECT_TRUE(Shows("InGameCredits"));
    Press("Debug HUD");
    EXPECT_TRUE(DebugHUD::IsShownWhenApplied());
    Press("Toggle HUD");
    // The HUD is shown before this press, so one toggle hides it.
    EXPECT_FALSE(DebugHUD::IsShownWhenApplied());
}

} // namespace
