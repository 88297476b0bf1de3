/*
 * Opens the login calendar with made-up days and checks its layout, the state of its tiles, the
 * rewards they show and the popup that offers a reward for an ad. Open does the whole start:
 * tables, log-in, content, scenes, the arrival in the hub, and then the login info that a server
 * would send. It sets m_Menu last, and Tab and Shown depend on that, so each test calls Open
 * first. Tests then read the tiles, or alter one and initialise it again.
 */
#include "liveops/login/calendar_menu.h"
#include "core/localization/loc_util.h"
#include "core/states/game_state_message.h"
#include "core/time/time_scale_manager.h"
#include "engine/text/language_source.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "fx/filters/graphic_filter.h"
#include "items/display/item_dispenser_display_entry_widget.h"
#include "items/display/item_dispenser_display_summary.h"
#include "items/keys/item_vis_data.h"
#include "liveops/dash/daily_commands.h"
#include "liveops/login/calendar_menu_data.h"
#include "liveops/login/daily_login_ad_popup.h"
#include "liveops/login/daily_login_reward_manager.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "ui/menus/menu_manager.h"

namespace {

/// A calendar "Test" of that many days: every third day gives two items, the others one.
std::string CalendarSheet(int days) {
    std::string sheet = "ID,Days,MonthGroupID,DispenserID\n";
    for (int day = 1; day <= days; ++day) {
        // Day 3, for example, gives the row "D3,3,Test,Calendar_Day3".
        sheet += Concat("D", day, ",", day, ",Test,", day % 3 == 0 ? "Calendar_Day3" : "Calendar_Day1", "\n");
    }
    return sheet;
}

class CalendarMenuTest : public AccountTest {
protected:
    void Open(int days, int earned, int claimed) { Open(CalendarSheet(days), days, earned, claimed); }
    // The rows come from the sheet but the number of days goes into the server's info, so a caller
    // with its own sheet must pass a number that matches it.
    void Open(const std::string& calendar, int days, int earned, int claimed) {
        test::LoadAccountTables({{"CalendarData", calendar}});
        LogIn(test::MakeLogin({{"Key_Tutorial_Intro", 1}}));
        test::StartContent();
        // A failed assertion leaves only this helper and not the test, with m_Menu still null. The
        // layout tests therefore assert m_Menu before they use it.
        ASSERT_TRUE(StepUntil([] { return GraphicFilter::Instance()->IsLoadingDone(); }));
        engine::SceneObject::Create("TimeScale")->AddComponent<Core::TimeScaleManager>();
        LocUtil::UpdateSources(test::LoadStarterAsset<engine::LanguageSource>("Texts"));
        test::LoadStarterScene("Menus");
        test::LoadStarterScene("Menu_MainMenu");
        GameStateMessage::Route(GameStateMessage::Type::OnStateChangeStart,
                                New<GameStateMessage::StateChange>(GameState::MainMenu, GameState::Login, nullptr));
        Step();
        LoginRewardInfo info;
        info.calendar_id = "Test";
        // Progress is the last day earned and last_rewarded the last one claimed; the days between
        // them are claimable.
        info.progress = earned;
        info.last_rewarded = claimed;
        info.total_month_reward = days;
        // The info must be handled before the menu opens, as it decides what the tiles show.
        DailyLoginRewardManager::Instance()->HandleServerInfo(info);
        DailyLoginRewardManager::Instance()->OpenDailyLoginMenu();
        // Gives the menu time to open before it is looked up.
        StepFor(0.6f);
        MenuManager::Instance()->TryGetMenu(m_Menu);
    }
    const Ref<DailyLoginMenu>& Tab() const { return m_Menu->DailyLoginTab(); }
    // False for a path that doesn't exist as well as for a hidden object, so a wrong path would
    // also satisfy an EXPECT_FALSE. A hidden parent counts as hidden.
    bool Shown(std::string_view path) const {
        const auto object = Tab()->GetTransform()->Find(path);
        return object && object->GetSceneObject()->ActiveInHierarchy();
    }

    static bool IsShown(const Ref<engine::Component>& part) { return part->GetSceneObject()->ActiveInHierarchy(); }
    // Fetches a tile's slots by field name. The result is a reference to the tile's own field, so
    // changes made through it reach the tile.
    static DailyLoginRewardSlots& SlotsOf(const Ref<DailyLoginListItem>& tile, std::string_view panel) {
        return test::GetField<DailyLoginRewardSlots>(*tile, panel);
    }

    Ref<CalendarMenu> m_Menu;
};

TEST_F(CalendarMenuTest, FourteenDaysFillTheWeekPanelInRowsOfFourSlots) {
    // Five days earned and three claimed: days 1 to 3 are Claimed, 4 and 5 Claimable, and 6
    // onwards Available.
    Open(14, 5, 3);
    ASSERT_TRUE(m_Menu && m_Menu->IsOpen());
    EXPECT_TRUE(Shown("Week"));
    EXPECT_FALSE(Shown("Month"));
    EXPECT_FALSE(Shown("Details"));
    // Days of one slot, one slot, two slots: 1 + 1 + 2 fills a row, so day 4 starts the next.
    EXPECT_EQ(CountOf(Tab()->Tiles()), 14);
    // Tiles count from zero, so these are days 4 and 5, which share a row. Day 3 ends the row
    // before.
    EXPECT_EQ(Tab()->Tiles()[3]->GetTransform()->Parent(), Tab()->Tiles()[4]->GetTransform()->Parent());
    EXPECT_NE(Tab()->Tiles()[2]->GetTransform()->Parent(), Tab()->Tiles()[3]->GetTransform()->Parent());

    using State = DailyLoginListItem::RewardState;
    const State expected[] = {State::Claimed,   State::Claimed,   State::Claimed,
                              State::Claimable, State::Claimable, State::Available};
    for (int day = 0; day < 6; ++day) EXPECT_EQ(Tab()->Tiles()[day]->GetRewardState(), expected[day]) << day + 1;
    // Two days can be claimed, but only the earlier one is next and carries the marker.
    EXPECT_EQ(Tab()->GetNextClaimableReward(), Tab()->Tiles()[3]);
    EXPECT_TRUE(Tab()->Tiles()[3]->GetTransform()->Find("Claimable/Next")->GetSceneObject()->ActiveInHierarchy());
    EXPECT_FALSE(Tab()->Tiles()[4]->GetTransform()->Find("Claimable/Next")->GetSceneObject()->ActiveInHierarchy());
}

TEST_F(CalendarMenuTest, FifteenDaysFillTheMonthPanelWithItsDetails) {
    // One day more than the week panel takes, which moves the calendar to the month panel.
    Open(15, 1, 0);
    ASSERT_TRUE(m_Menu && m_Menu->IsOpen());
    EXPECT_FALSE(Shown("Week"));
    EXPECT_TRUE(Shown("Month"));
    EXPECT_TRUE(Shown("Details"));
    EXPECT_EQ(CountOf(Tab()->Tiles()), 15);
    m_Menu->CloseMenu();
    // The tiles are gone once the menu has had time to close.
    StepFor(0.6f);
    EXPECT_TRUE(Tab()->Tiles().empty());
}

TEST_F(CalendarMenuTest, EachSlotShowsItsRewardAndItsAmount) {
    Open("ID,Days,MonthGroupID,DispenserID\nD1,1,Test,Calendar_Day1\nD2,2,Test,Calendar_Day3\nD3,3,Test,Chest_Gems\n",
         3, 1, 0);
    ASSERT_EQ(CountOf(Tab()->Tiles()), 3);
    // Day 1 is earned and not yet claimed, so its claimable panel is the one in use. Days 2 and 3
    // lie ahead and use the available panel.
    const DailyLoginRewardSlots& gold = SlotsOf(Tab()->Tiles()[0], "m_ClaimableSlots");
    EXPECT_EQ(gold.m_AmountTexts[0]->GetText(), "x500");
    EXPECT_TRUE(IsShown(gold.m_AmountTexts[0]));
    const DailyLoginRewardSlots& pair = SlotsOf(Tab()->Tiles()[1], "m_AvailableSlots");
    EXPECT_EQ(pair.m_AmountTexts[0]->GetText(), "x300");
    EXPECT_EQ(pair.m_AmountTexts[1]->GetText(), "x10");
    for (int slot = 0; slot < 2; ++slot) {
        EXPECT_TRUE(IsShown(pair.m_RewardImages[slot]) && IsShown(pair.m_RewardWidgets[slot])) << slot;
    }

    // The chest's first row is its guaranteed gold; the others are drawn at random, and show their ranges.
    const DailyLoginRewardSlots& chest = SlotsOf(Tab()->Tiles()[2], "m_AvailableSlots");
    EXPECT_THAT(chest.m_AmountTexts[1]->GetText(), testing::StartsWith("x"));
    EXPECT_FALSE(IsShown(chest.m_AmountTexts[0])) << "a pull of more than the guaranteed gold says no sure amount";
    EXPECT_FALSE(DailyLoginListItem::IsItemRandom("Chest_Gems", 0));
    EXPECT_TRUE(DailyLoginListItem::IsItemRandom("Chest_Gems", 1));
    EXPECT_FALSE(DailyLoginListItem::IsItemRandom("Calendar_Day1", 0)) << "it draws from no table";
    // An index beyond the dispenser's rows answers false.
    EXPECT_FALSE(DailyLoginListItem::IsItemRandom("Chest_Gems", 99));
}

TEST_F(CalendarMenuTest, ATileWhoseFirstSlotLacksItsWidgetShowsNoReward) {
    Open(3, 1, 0);
    const Ref<DailyLoginListItem>& pair = Tab()->Tiles()[2];
    // Must be a reference: the widget removed below has to vanish from the tile itself and not
    // from a copy.
    DailyLoginRewardSlots& slots = SlotsOf(pair, "m_AvailableSlots");
    ASSERT_EQ(slots.Count(), 2);
    slots.m_RewardWidgets[0] = nullptr;
    // Open has already filled the tile, so it is initialised again to meet the gap. Both images
    // are then hidden, although only the first slot lacks its widget.
    pair->InitializeAvailable();
    for (const auto& image : slots.m_RewardImages) EXPECT_FALSE(IsShown(image));
    EXPECT_FALSE(IsShown(slots.m_AmountTexts[0]));
}

TEST_F(CalendarMenuTest, TheAdPopupShowsAWidgetForEachRewardOfAPullFromTheGuaranteedEntries) {
    Open(3, 1, 0);
    // The pair's two items are both guaranteed; the chest's gold alone is, and its random draws show as the gold.
    for (const auto& [dispenser, pairs] : {std::pair{"Calendar_Day3", true}, {"Chest_Gems", false}}) {
        const auto popup = MenuManager::Instance()->OpenMenu<DailyLoginAdPopup>(New<DailyLoginAdPopupData>(dispenser));
        StepFor(0.6f);
        ASSERT_TRUE(popup && popup->IsOpen()) << dispenser;
        const auto panel = popup->GetTransform()->Find("SafeArea/Window/Body/Rewards");
        std::vector<std::string> shown;
        for (const auto& child : panel->Children()) {
            const auto widget = child->GetSceneObject()->GetComponent<ItemDispenserDisplayEntryWidget>();
            // A child counts only if it has the widget, is active and has been given an entry; the
            // rest of the panel's children show no reward.
            if (widget && child->GetSceneObject()->ActiveSelf() && widget->Entry())
                shown.push_back(widget->Entry()->VisData->PrimaryImageRaw());
        }
        if (pairs) {
            EXPECT_THAT(shown, testing::ElementsAre("Icon_Cur_Soft", "Icon_Cur_Hard"));
        } else {
            // Each accepts an empty list, so without this check a popup showing nothing would
            // pass.
            EXPECT_FALSE(shown.empty());
            // With one guaranteed entry the index is min(i, 0), which is 0 for every widget.
            EXPECT_THAT(shown, testing::Each(testing::Eq("Icon_Cur_Soft")))
                << "entry min(i, guaranteed - 1) is the gold";
        }
        // Closed and given time to go, so that the second dispenser's popup opens after the first
        // has left.
        popup->CloseMenu();
        StepFor(0.6f);
    }
}

} // namespace
