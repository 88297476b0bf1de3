/*
 * Opens the relic menu and the talents list on a chosen account and checks which state, relic and
 * rows they show, then checks how a stat's bonus is written. Open must run before a menu is
 * opened, because it loads the tables, account and content and registers the menu templates. Which
 * new pieces were already presented is asked of TalentManager, and each display of the relics
 * moves on to the next unseen one.
 */
#include "meta/talents/ui/talent_menus.h"
#include "meta/talents/ui/relic_menu.h"

#include "engine/scene/scene_object.h"
#include "meta/talents/talent_manager.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/tables.h"

namespace {

class TalentMenusTest : public MenuTest {
protected:
    // The tables come first, since the account's items refer to their rows, and the manager is
    // fetched when the account exists. The sheets let a test bring its own relics.
    void Open(const Inventory& items, const test::SheetTexts& sheets = {}) {
        test::LoadAccountTables(sheets);
        test::CreateAccount(items);
        test::StartContent();
        m_Talents = Director::GetOrCreate<TalentManager>();
        AddMenus(R"(/RelicMenu: { template: "RelicMenu" }, /TalentsListMenu: { template: "TalentsListMenu" })");
    }

    Ref<TalentManager> m_Talents;
};

TEST_F(TalentMenusTest, TheRelicMenuPresentsTheLastNewPieceFirstAndTheOtherAtTheNextDisplay) {
    // The second and fourth pieces were just found.
    Open({{"Orvane02", 1}, {"Orvane04", 1}});
    Menus()->OpenMenu<RelicMenu>();
    Settle();
    const auto menu = Menu<RelicMenu>();
    EXPECT_EQ(menu->MenuState(), RelicMenu::RelicMenuState::RelicPieceFound);
    EXPECT_EQ(menu->SelectedRelicID(), "Orvane");
    const auto piece = [](const char* id) { return TalentDB::Get(id); };
    // Presenting a piece marks it as seen at once, before any click. The other piece stays unseen
    // and so has its turn later.
    EXPECT_TRUE(TalentManager::IsNewPieceAnimationSeen(*piece("Orvane04")));
    EXPECT_FALSE(TalentManager::IsNewPieceAnimationSeen(*piece("Orvane02")));
    EXPECT_EQ(menu->GetAnimationForRelic("Orvane"), "Acquired2");

    // The click only ends the presentation. It takes another display to bring the next piece, and
    // when both are seen the display stays normal.
    menu->OnForegroundClicked();
    EXPECT_EQ(menu->MenuState(), RelicMenu::RelicMenuState::Normal);
    menu->DisplayRegionRelics(0);
    EXPECT_EQ(menu->MenuState(), RelicMenu::RelicMenuState::RelicPieceFound) << "the second piece's turn";
    EXPECT_EQ(menu->GetAnimationForRelic("Orvane"), "Intro");
    menu->OnForegroundClicked();
    menu->DisplayRegionRelics(0);
    EXPECT_EQ(menu->MenuState(), RelicMenu::RelicMenuState::Normal);
}

TEST_F(TalentMenusTest, AClaimableRelicGoesBeforeNewPiecesAndTheListStepsThroughRelicsAround) {
    // All five pieces are held and nothing is claimed, so the first relic is claimable and has new
    // pieces at the same time. The other two relics have no pieces of their own.
    Open({{"Orvane01", 1}, {"Orvane02", 1}, {"Orvane03", 1}, {"Orvane04", 1}, {"Orvane05", 1}},
         {{"TalentSetData", R"(ID,Location,CompleteDispenserID,AbilityID1,AbilityLevel1
             Orvane,Highlands,Relic_Orvane_Reward,Tal_OrvaneBlessing,1
             Second,Highlands,Relic_Orvane_Reward,,
             Third,Highlands,Relic_Orvane_Reward,,)"}});
    Menus()->OpenMenu<RelicMenu>();
    Settle();
    EXPECT_EQ(Menu<RelicMenu>()->MenuState(), RelicMenu::RelicMenuState::RelicComplete);
    EXPECT_EQ(Menu<RelicMenu>()->SelectedRelicID(), "Orvane");

    // Opens on the middle relic, so two steps to the right reach the end and wrap, and one step to
    // the left wraps back.
    Menus()->OpenMenu<TalentsListMenu>(TalentSetDB::Get("Second"));
    Settle();
    const auto list = Menu<TalentsListMenu>();
    list->OnRightArrowClicked();
    EXPECT_EQ(list->CurrentRelic()->ID(), "Third");
    list->OnRightArrowClicked();
    EXPECT_EQ(list->CurrentRelic()->ID(), "Orvane") << "the last relic is followed by the first";
    EXPECT_EQ(CountOf(list->Rows()), 5);
    list->OnLeftArrowClicked();
    EXPECT_EQ(list->CurrentRelic()->ID(), "Third") << "the first relic is preceded by the last";
    EXPECT_TRUE(list->Rows().empty()) << "a relic without pieces has no rows";
    EXPECT_FALSE(list->HasModelContext());
}

TEST(TalentStatTextTest, EachDisplayTypeWritesItsOwnForm) {
    // The halves show how whole numbers are rounded: 2.5 becomes 2 and 3.5 becomes 4, to the even
    // neighbour. A percentage is the value times 100, so 0.125 gives 12.5. The last two types give
    // an empty text, without even the plus sign.
    const std::tuple<StatDisplayType, float, std::string> cases[] = {
        {StatDisplayType::Percent, 0.125f, "+12.5 %"},
        {StatDisplayType::Int, 2.5f, "+2"},
        {StatDisplayType::Int, 3.5f, "+4"},
        {StatDisplayType::Float, 1234.56f, "+1,234.6"},
        {StatDisplayType::Hidden, 7.0f, ""},
        {StatDisplayType::LocString, 7.0f, ""},
    };
    for (const auto& [type, value, text] : cases) EXPECT_EQ(TalentStatText(type, value), text) << value;
}

} // namespace
