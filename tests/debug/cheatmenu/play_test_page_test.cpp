/*
 * Checks which room and chapter tests the play-test page offers, and that starting a room test
 * stores its ID, sets the once option and closes the menu. The fixture already opens the page, so
 * each test begins at its first list.
 */
#include "app/states/game_state_manager.h"
#include "core/options/quor_debug_options.h"
#include "support/cheat_menu_test.h"

namespace {

class PlayTestPage : public CheatMenuTest {
protected:
    void SetUp() override {
        test::CreateAccount(test::Wearing());
        EnterState(GameState::MainMenu);
        OpenPage("Play Test");
    }
};

TEST_F(PlayTestPage, ARoomTestIsOfferedOnlyForARoomOfTheTables) {
    Press("Test Room");
    Press("Other");
    Type("Room ID", "NoSuchRoom");
    EXPECT_TRUE(Shows("Invalid Room ID"));
    EXPECT_FALSE(Shows("Play"));
    // The spaces around the ID are trimmed before the lookup, and the option holds the trimmed
    // form.
    Type("Room ID", " Room_Sandbox ");
    Press("Play");
    EXPECT_EQ(DebugOption::GetArg(QuorDebugOptions::BattleTestRoom), "Room_Sandbox");
    EXPECT_TRUE(QuorDebugOptions::BattleTestOnce.IsSet());
    EXPECT_FALSE(CheatMenu::Instance()->IsOpen());
}

TEST_F(PlayTestPage, BackFromAChapterShowsTheListAtOnceAndAZoneChapterNeedsItsEvent) {
    Press("Test Chapter");
    Press("ChapterElites");
    EXPECT_TRUE(Shows("Play"));
    Press("Back");
    EXPECT_TRUE(Shows("Test Room"));
    Press("Test Chapter");
    EXPECT_TRUE(Shows("Chapter01"));
    // Going back also drops the chosen chapter, so "Play" stays away until another is picked.
    EXPECT_FALSE(Shows("Play"));
    // The account has no event of the harvest fields scheduled.
    Press("HarvestFields");
    EXPECT_TRUE(Shows("Require Events To Be Scheduled"));
    EXPECT_FALSE(Shows("Play"));
}

} // namespace
