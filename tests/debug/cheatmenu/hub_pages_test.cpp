/*
 * Works through the inventory, account, progress and QA cheat pages from the main menu and checks
 * the account's counts, the debug options and the return to login. Edits on these pages wait as
 * typed values until an apply button is pressed, so the tests check the buttons before and after
 * an edit as well as the result.
 */
#include "account/account_progress.h"
#include "app/states/game_state_manager.h"
#include "core/options/quor_debug_options.h"
#include "items/keys/key_data.h"
#include "run/chapters/chapter_data.h"
#include "support/cheat_menu_test.h"

namespace {

class HubPages : public CheatMenuTest {
protected:
    void SetUp() override {
        test::CreateAccount({{"Cur_Hard", 8}});
        EnterState(GameState::MainMenu);
    }

    static int32_t Held(std::string_view id) { return QuorAccount::Inventory()->GetKeyQuantity(id); }
    static bool LoggedInAgain() {
        return StepUntil([] { return GameStateManager::GetGameState() == GameState::Login; }, 1);
    }
};

TEST_F(HubPages, TheInventoryPageSetsACountAndAddsToEveryKeyOfAKind) {
    OpenPage("Inventory");
    Press("CurrencyData");
    EXPECT_FALSE(Shows("Apply to Inventory"));
    // A row takes the new total, so 5 replaces the 8 held. The "All" row further down adds
    // instead, which takes the same key from 5 to 7.
    Type("Cur_Hard", "5");
    EXPECT_FALSE(Shows("Add to BattleRewards"));
    Press("Apply to Inventory");
    EXPECT_EQ(Held("Cur_Hard"), 5);
    EXPECT_FALSE(Shows("Apply to Inventory"));

    // The starting count of Cur_Soft is read and not assumed, because the fixture sets only
    // Cur_Hard.
    const int32_t soft = Held("Cur_Soft");
    Type("All CurrencyData", "2");
    Press("Apply");
    EXPECT_EQ(Held("Cur_Hard"), 7);
    EXPECT_EQ(Held("Cur_Soft"), soft + 2);
}

TEST_F(HubPages, TheAccountPageAppliesOnlyAChangeAndThenLogsInAgain) {
    OpenPage("Account");
    EXPECT_FALSE(IsEnabled("Apply"));
    Press("Battle Properties");
    EXPECT_TRUE(Shows("Can't view battle properties outside of battle"));
    Press(">");
    EXPECT_TRUE(Shows("Target Level: 2"));
    ASSERT_TRUE(IsEnabled("Apply"));
    Press("Apply");
    // The key counts the levels gained above the first, so level 2 is stored as 1.
    EXPECT_EQ(Held(KeyData::AccountLevelID), 1);
    EXPECT_TRUE(LoggedInAgain());
}

TEST_F(HubPages, TheProgressPageSendsAnEditedRowAsTypedAndTheDeviceClampsIt) {
    OpenPage("Progress");
    const int last = ChapterDataDB::Get("Chapter01")->LastRoomIndex();
    // 99 lies past the chapter's end, and the account ends up at the last room index.
    Type("Chapter01", "99");
    Press("Apply");
    EXPECT_EQ(QuorAccount::Progress()->GetRoomIndex("Chapter01"), last);
    EXPECT_TRUE(LoggedInAgain());
}

TEST_F(HubPages, TheQaPageTriesADispenserDryAndPicksTheGroupOfTheNextLogin) {
    OpenPage("QA");
    Type("Item Dispenser ID", "NoSuchDispenser");
    Press("Test Dispenser");
    EXPECT_THAT(TakeInfos(), testing::Contains("NoSuchDispenser does not exist"));
    // An unknown dispenser is only logged, and the 8 from the fixture stay untouched.
    EXPECT_EQ(Held("Cur_Hard"), 8);

    Press("Open ABTest Groups");
    Press("C");
    int32_t group = 0;
    EXPECT_TRUE(QuorDebugOptions::DataTestGroup.IsIntSet(group));
    // Group C is stored as the number 3.
    EXPECT_EQ(group, 3);
    EXPECT_FALSE(CheatMenu::Instance()->IsOpen());
    EXPECT_TRUE(LoggedInAgain());
}

} // namespace
