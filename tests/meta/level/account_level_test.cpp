/*
 * Checks how account levels follow from experience, how the bar and the menus present them, and
 * which level tables are refused. Tests alter the account with Change and read the answers from
 * the static methods of the level service, so the inventory is the state that both sides share.
 * The fixtures make the account first and the service after it, before a test changes anything.
 * The menu tests also load the main menu scene, where the level-up menus are queued and tapped
 * through.
 */
#include "account/account_inventory.h"
#include "account/prefs/account_prefs.h"
#include "core/localization/loc_util.h"
#include "engine/text/language_source.h"
#include "engine/ui/graphics/text.h"
#include "items/display/item_dispenser_display_entry_widget.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "items/keys/item_vis_data.h"
#include "meta/level/account_level_service.h"
#include "meta/level/account_level_up_menu.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/item_test.h"
#include "support/menu_test.h"
#include "support/parked_state.h"
#include "support/ui.h"

namespace {

// Applies a signed difference and does not set a value: a change of 1 and then of 3 leaves 4.
void Change(const char* item, int delta) {
    QuorAccount::Inventory()->ApplyTransaction(
        New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, ItemSourceData::Cheat(), item, delta));
}

class AccountLevelTest : public EngineTest {
protected:
    AccountLevelTest() {
        // The starter levels need 0, 100, 200, 350 and 550.
        test::CreateAccount();
        Director::GetOrCreate<AccountLevelService>();
    }
};

TEST_F(AccountLevelTest, TheLevelOfAnExperienceIsTheHighestRowItReaches) {
    // The edges of the rows: 349 is still index 2 because the next row needs 350, 5000 stays at
    // the last index, and a value below the first row gives -1.
    const std::pair<int, int> cases[] = {{-1, -1}, {0, 0}, {99, 0}, {100, 1}, {349, 2}, {350, 3}, {5000, 4}};
    for (const auto& [xp, level] : cases) EXPECT_EQ(AccountLevelService::GetLevelFromExperience(xp), level) << xp;
}

TEST_F(AccountLevelTest, ANewAccountIsAtLevelOneAndTheBarIsFullOnlyAtTheLast) {
    EXPECT_EQ(AccountLevelService::GetCurrentLevelIndex(), 0);
    // The index counts from 0, the displayed level from 1.
    EXPECT_EQ(AccountLevelService::GetCurrentLevelString(), "1");
    EXPECT_FLOAT_EQ(AccountLevelService::GetCurrentExperienceAsPercent(0), 0);

    // The level is a key of its own, so the test raises it along with the experience. At 150,
    // between the rows of 100 and 200, the bar is at (150 - 100) / 100 = 0.5.
    Change("Account_Level", 1);
    Change("Cur_XP", 150);
    EXPECT_FLOAT_EQ(AccountLevelService::GetCurrentExperienceAsPercent(0), 0.5f);
    // The argument is added to the experience: (250 - 100) / 100 = 1.5. The result is not cut at
    // 1.
    EXPECT_NEAR(AccountLevelService::GetCurrentExperienceAsPercent(100), 1.5f, 1e-3f);

    // 1 + 3 = 4, the last index. There the bar is full even when the argument takes all 150
    // experience away again.
    Change("Account_Level", 3);
    EXPECT_TRUE(AccountLevelService::IsMaxLevel());
    EXPECT_FLOAT_EQ(AccountLevelService::GetCurrentExperienceAsPercent(-150), 1);
    // Starts at -1 to show that the method writes 0 when it returns false, instead of leaving the
    // value alone.
    int xp = -1;
    EXPECT_FALSE(AccountLevelService::TryGetRequiredExperienceForNextLevelIndex(xp));
    EXPECT_EQ(xp, 0);
    EXPECT_EQ(AccountLevelService::GetMaxExperience(), 550);
}

TEST_F(AccountLevelTest, TheLastChangeOfExperienceIsKeptUntilAnotherComes) {
    Change("Cur_XP", 40);
    EXPECT_EQ(AccountLevelService::GetXPDelta(), 40);
    // A change of another item must not disturb the remembered experience change.
    Change("Cur_Soft", 5);
    EXPECT_EQ(AccountLevelService::GetXPDelta(), 40);
    Change("Cur_XP", -10);
    EXPECT_EQ(AccountLevelService::GetXPDelta(), -10);
    // The experience is now 40 - 10 = 30; taking the last change back, 30 - (-10), gives 40.
    EXPECT_EQ(AccountLevelService::GetXPBeforeLastLevelUp(), 40);
}

TEST_F(AccountLevelTest, TheLevelUpBarSaysHowMuchTheLastGainWasAcrossTheLevelItPassed) {
    // Where the bar reads the last gain (the hub, a battle or the sandbox): a run's experience, rooms and bonus
    // together, passed the first level's 100.
    LocUtil::UpdateSources(test::LoadStarterAsset<engine::LanguageSource>("Texts"));
    test::EnterParkedState(GameState::Sandbox);
    const auto bar = test::BuildObject(R"({ LevelUpExperienceBar: { GainedXPText: "Gained" }, /Gained: { Text: {} } })",
                                       test::CreateCanvas());
    // The bar is off while the experience changes and is switched on afterwards, so that every
    // reading follows a fresh activation.
    bar->SetActive(false);
    // 115 passes the first level's 100, yet the whole gain is shown and not the remaining 15. A
    // loss is shown as +0, never as a negative gain.
    const std::pair<int, const char*> cases[] = {{115, "+115 XP"}, {40, "+40 XP"}, {-10, "+0 XP"}};
    for (const auto& [gain, text] : cases) {
        Change("Cur_XP", gain);
        bar->SetActive(true);
        EXPECT_EQ(test::FindShown(bar->GetTransform(), "Gained")->GetComponent<engine::Text>()->GetText(), text)
            << gain;
        bar->SetActive(false);
    }
}

TEST_F(AccountLevelTest, LevelsAboveTheFirstNeedADispenserAndRisingRequirements) {
    // Supplies the dispenser 'Reward', so that only the name 'Gone' is unknown in the cases below.
    const std::string dispensers = test::DispenserColumns + "Reward,Item,,Battle,Cur_Soft,1,,\n";
    // Each case breaks one rule: no dispenser, an unknown one, and a requirement equal to the row
    // before, which does not count as rising.
    const std::pair<const char*, const char*> cases[] = {
        {"L1,0,\nL2,100,", "L2, column LevelUpDispenserID: a level above the first needs a level-up dispenser"},
        {"L1,0,\nL2,100,Gone", "L2, column LevelUpDispenserID: there is no dispenser 'Gone'"},
        {"L1,0,\nL2,100,Reward\nL3,100,Reward", "L3, column ExperienceRequired: 100 does not rise"},
    };
    for (const auto& [rows, error] : cases) {
        const std::string report = test::ValidateTables({
            {"AccountLevelData", Concat("ID,ExperienceRequired,LevelUpDispenserID\n", rows)},
            {"CurrencyData", "ID\nCur_Soft"},
            {"ItemDispenserData", dispensers},
        });
        EXPECT_THAT(report, testing::HasSubstr(Concat("AccountLevelData row ", error))) << rows;
    }
    // The counterpart without faults: the first level may leave its dispenser empty, and 9 rises
    // above 0.
    EXPECT_THAT(test::ValidateTables({{"AccountLevelData", "ID,ExperienceRequired,LevelUpDispenserID\nL1,0,\nL2,9,R"},
                                      {"ItemDispenserData", test::DispenserColumns + "R,Item,,Battle,Cur_Soft,1,,"}}),
                testing::Not(testing::HasSubstr("AccountLevelData:")));
}

class AccountLevelUpMenuTest : public MenuTest {
protected:
    // Subscribed as a plain function, so it and its counter are static and cannot use the
    // fixture's own state.
    static void CountShown(int) { ++s_Shown; }
    static inline int s_Shown = 0;

    void SetUp() override {
        test::CreateAccount();
        Director::GetOrCreate<AccountLevelService>();
        test::StartContent();
        MenuTest::SetUp();
        test::LoadStarterScene("Menu_MainMenu");
        Step();
    }

    // Names each reward by its image, and skips tiles that are inactive themselves or lie under an
    // inactive parent.
    static std::vector<std::string> RewardTexts() {
        std::vector<std::string> texts;
        const auto menu = Menu<AccountLevelUpMenu>();
        for (const auto& tile : menu->GetComponentsInChildren<ItemDispenserDisplayEntryWidget>()) {
            if (tile->GetSceneObject()->ActiveInHierarchy()) texts.push_back(tile->VisData()->PrimaryImageRaw());
        }
        return texts;
    }
    static std::string Shown(std::string_view name) {
        return FindShown(Menu<AccountLevelUpMenu>(), name)->GetComponent<engine::Text>()->GetText();
    }
};

TEST_F(AccountLevelUpMenuTest, EachUnseenStepQueuesAMenuOfTheLevelReachedOldestFirst) {
    // A new account has no unseen step, so there is nothing to show. The two levels added next
    // make two steps.
    EXPECT_FALSE(AccountLevelService::TryShowLevelUpSequence());
    Change("Account_Level", 2);
    AccountLevelUpMenu::OnLevelUpSequenceShown() += &CountShown;

    // A single call queues both menus; the second appears later without another call.
    EXPECT_TRUE(AccountLevelService::TryShowLevelUpSequence());
    Settle();
    ASSERT_TRUE(Menus()->IsMenuOpen<AccountLevelUpMenu>());
    EXPECT_EQ(Shown("Old"), "1");
    EXPECT_EQ(Shown("New"), "2");
    // What the run granted with the level key: the fixed contents of the level reached.
    EXPECT_EQ(RewardTexts(), (std::vector<std::string>{"Icon_Cur_Soft", "Icon_Cur_Hard"}));
    // The step counts as seen once its menu is shown, before the player taps Continue. Only the
    // first of the two is marked here.
    EXPECT_EQ(AccountLevelService::GetLastSeenLevelUpSequence(), 1);
    EXPECT_EQ(s_Shown, 1);
    StepFor(1);
    Screenshot("account_level_up");

    // Closing the first menu brings up the second, for the step from level 2 to 3.
    TapAndSettle(Menu<AccountLevelUpMenu>(), "Continue");
    Settle();
    ASSERT_TRUE(Menus()->IsMenuOpen<AccountLevelUpMenu>());
    EXPECT_EQ(Shown("New"), "3");
    EXPECT_EQ(RewardTexts(), (std::vector<std::string>{"Icon_Cur_Soft", "Icon_Cur_Energy"}));
    EXPECT_EQ(AccountLevelService::GetLastSeenLevelUpSequence(), 2);
    TapAndSettle(Menu<AccountLevelUpMenu>(), "Continue");
    Settle();
    EXPECT_FALSE(Menus()->IsMenuOpen<AccountLevelUpMenu>());
    // With both steps seen, a new request finds nothing left.
    EXPECT_FALSE(AccountLevelService::TryShowLevelUpSequence());
}

TEST_F(AccountLevelUpMenuTest, AStepOutsideTheTableClosesTheMenuWithAnError) {
    // The starter table has five levels, indices 0 to 4, so a step that starts at 4 has no row to
    // lead to.
    EXPECT_THAT([] { Menus()->OpenMenu<AccountLevelUpMenu>(New<AccountLevelUpMenuData>(4)); },
                test::ThrowsText("Received invalid level index. MenuData.PreviousLevelIndex: 4"));
    Settle();
    // The exception must not leave a half-opened menu behind.
    EXPECT_FALSE(Menus()->IsMenuOpen<AccountLevelUpMenu>());
}

} // namespace
