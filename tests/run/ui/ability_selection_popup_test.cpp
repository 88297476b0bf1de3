/*
 * Opens the popup that offers abilities between waves over a held run and drives its cards and its
 * continue control directly, checking the deal, the limit on what can be taken, the grant and the
 * hold on battle time. Open fetches a group's row from the tables, queues the menu with it and
 * settles until it shows; the other helpers read the visible cards, counter and button. Each test
 * picks its group by name, and the group sets how many cards are asked for and how many may be
 * taken.
 */
#include "run/ui/ability_selection_popup.h"

#include "combat/abilities/ability_data.h"
#include "combat/abilities/ability_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/layout/layout_group.h"
#include "rooms/encounters/wave_ability_selection.h"
#include "run/chapter_director.h"
#include "run/ui/ability_selection_widget.h"
#include "run/ui/pause_menu.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/test_run.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

namespace {

/// A run held at its first room, with an ability set of all nine starter abilities and three pick groups.
class AbilitySelectionPopupTest : public MenuTest {
protected:
    // The order matters: the tables come first, as the account and the run are built on them, and
    // the chapter starts last, once the menus and the battle scene it needs exist.
    void SetUp() override {
        auto sheets = test::ChapterSheets(2, 2);
        // All nine abilities weigh the same, so the tests may rely on the number of cards dealt
        // but not on which abilities they carry.
        sheets["AbilitySetData"] =
            "ID,SetID,AbilityID,Weight\nW1,Wave,DamageBoostMinor,1\nW2,Wave,DamageBoostMajor,1\nW3,Wave,HealthBoost,1\n"
            "W4,Wave,Swiftness,1\nW5,Wave,QuickHands,1\nW6,Wave,KeenEye,1\nW7,Wave,CrushingBlow,1\n"
            "W8,Wave,Evasion,1\nW9,Wave,StoneSkin,1";
        // The three groups differ in what they ask for: "Twelve" wants 12 options, more than the
        // set holds, with 2 to take, "Five" wants 5 with 2 to take, and "One" wants a single card
        // with 1 to take. All belong to wave 2, which is the wave that Open looks up.
        sheets["WaveAbilitySelectionGroupData"] =
            "ID,WaveAbilitySelectionGroupID,Wave,Selections,Options,AbilitySetID,StartNextWaveDelay,"
            "WaveAbilitySelectionVisDataID\n"
            "Twelve,Twelve,2,2,12,Wave,1,Look\nFive,Five,2,2,5,Wave,1,Look\nOne,One,2,1,1,Wave,1,Look";
        sheets["WaveAbilitySelectionVisData"] =
            "ID,BackgroundImage,BackgroundColor,HeaderColor,ToolTipDataID\nLook,WavePick_Banner,#2e3a78,#9a6bf2,";
        test::LoadAccountTables(sheets);
        test::CreateAccount(test::Wearing());
        test::StartContent();
        MenuTest::SetUp();
        test::LoadStarterScene("Menu_Battle");
        Step();
        ASSERT_TRUE(test::StartChapterHeldAtPre(m_Room));
    }
    // The menu goes through the queue, so it is open only after Settle. A missing row or a popup
    // that stays closed is recorded as a failure, but the popup is returned all the same.
    Ref<AbilitySelectionPopup> Open(const std::string& group) {
        Ref<WaveAbilitySelectionGroupData> row;
        EXPECT_TRUE(WaveAbilitySelectionGroupDB::TryGetByWave(group, 2, row));
        Menus()->EnqueueMenu<AbilitySelectionPopup>(MenuManager::QueuePriority::Medium,
                                                    New<AbilitySelectionMenuData>(row));
        Settle();
        const auto popup = Menu<AbilitySelectionPopup>();
        EXPECT_TRUE(popup && popup->IsOpen());
        return popup;
    }
    static int CardsIn(const AbilitySelectionPopup& popup, size_t row) {
        int count = 0;
        // A card belongs to the row whose transform is its parent, and each match adds one to the
        // count.
        for (const auto& card : popup.AbilityItems())
            count += card->GetTransform()->Parent() == popup.LayoutRows().at(row)->GetTransform();
        return count;
    }
    static std::string Counter(const Ref<AbilitySelectionPopup>& popup) {
        return FindShown(popup, "Counter")->GetComponentInChildren<engine::Text>()->GetText();
    }
    static Ref<UberButton> Continue(const Ref<AbilitySelectionPopup>& popup) {
        return FindShown(popup, "Continue")->GetComponent<UberButton>();
    }

    Ref<test::SelfCompletingRoom> m_Room;
};

// Twelve options are cut to 8 and split 4 and 4, five split 3 and 2 with the odd card in the first
// row, and a single card leaves the second row empty.
TEST_F(AbilitySelectionPopupTest, TheDealIsAtMostEightCardsSplitIntoTwoRowsWithTheLargerFirst) {
    struct Case {
        const char* Group;
        int Cards, First, Second;
    };
    for (const Case& c : {Case{"Twelve", 8, 4, 4}, Case{"Five", 5, 3, 2}, Case{"One", 1, 1, 0}}) {
        const auto popup = Open(c.Group);
        EXPECT_EQ(CountOf(popup->AbilityItems()), c.Cards) << c.Group;
        EXPECT_EQ(CardsIn(*popup, 0), c.First) << c.Group;
        EXPECT_EQ(CardsIn(*popup, 1), c.Second) << c.Group;
        EXPECT_EQ(engine::Time::TimeScale(), 0) << "the battle holds still while the popup is open";
        if (std::string(c.Group) == "Twelve") Screenshot("wave-pick");
        // No card was taken, so the popup is reset and closed by hand rather than through its
        // continue control. The next group then opens on the same menu, and time must be running
        // again before it does.
        popup->Reset();
        Menus()->CloseMenu<AbilitySelectionPopup>();
        Settle();
        EXPECT_EQ(engine::Time::TimeScale(), 1);
    }
}

// The selection goes from cards 0 and 3, over a refused 5, to 0 and 5 once 3 is let go. The grant
// has to follow that final state and not the order of the taps.
TEST_F(AbilitySelectionPopupTest, TwoOfEightAreTakenAndContinueGrantsExactlyThose) {
    const auto popup = Open("Twelve");
    const auto& cards = popup->AbilityItems();
    EXPECT_EQ(Counter(popup), "0/2");
    EXPECT_FALSE(Continue(popup)->IsActive());

    cards[0]->OnWidgetClicked();
    cards[3]->OnWidgetClicked();
    EXPECT_EQ(Counter(popup), "2/2");
    EXPECT_TRUE(Continue(popup)->IsActive()) << "active exactly at the count needed";
    Screenshot("wave-pick-taken");

    cards[5]->OnWidgetClicked();
    EXPECT_FALSE(cards[5]->IsSelected()) << "a third is refused";
    EXPECT_EQ(popup->SelectedCount(), 2);
    ASSERT_TRUE(Menus()->IsMenuOpen<TooltipOverlayMenu>());
    EXPECT_EQ(Menu<TooltipOverlayMenu>()->MenuData()->Description(),
              "You have taken all you can. Let one go to take another.");
    // The tooltip is closed here so that a later one can be told from it and nothing lies over the
    // popup for the next taps.
    Menus()->CloseMenu<TooltipOverlayMenu>();
    Settle();

    cards[3]->OnWidgetClicked();
    EXPECT_FALSE(Continue(popup)->IsActive()) << "releasing one goes below the count";
    // The handler is called directly, past the inactive button, to show that the count is checked
    // there too: one card of two is not enough to close the popup.
    popup->OnContinueClicked();
    EXPECT_TRUE(popup->IsOpen()) << "continue below the count only explains";
    Menus()->CloseMenu<TooltipOverlayMenu>();
    Settle();
    cards[5]->OnWidgetClicked();
    EXPECT_TRUE(cards[5]->IsSelected()) << "a release lets another be taken";

    // The IDs are copied before the popup continues, since its card list is empty afterwards and
    // could no longer say what was dealt.
    std::vector<std::string> dealt;
    for (const auto& card : cards) dealt.push_back(card->Ability()->ID());
    popup->OnContinueClicked();
    Settle();
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_TRUE(popup->AbilityItems().empty());
    const auto abilities = Director::Get<AbilityManager>();
    EXPECT_TRUE(abilities->HasAbility(dealt[0]));
    EXPECT_TRUE(abilities->HasAbility(dealt[5]));
    // Card 3 had been taken and then released, so it must not be granted along with the two that
    // were kept.
    EXPECT_FALSE(abilities->HasAbility(dealt[3]));
}

// Opening and closing the pause menu over the popup takes its focus away and gives it back, which
// must not deal again.
TEST_F(AbilitySelectionPopupTest, RegainingFocusKeepsTheDealAndWhatWasTaken) {
    const auto popup = Open("Five");
    const auto first = popup->AbilityItems().front();
    first->OnWidgetClicked();
    Menus()->OpenMenu<PauseMenu>();
    Settle();
    Menus()->CloseMenu<PauseMenu>();
    Settle();
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    // The same widget has to lead the list, not merely one with an equal ability, and the count of
    // one taken card out of two has to survive with it.
    EXPECT_EQ(popup->AbilityItems().front(), first);
    EXPECT_TRUE(first->IsSelected());
    EXPECT_EQ(Counter(popup), "1/2");
}

} // namespace
