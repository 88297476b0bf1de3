/*
 * Covers both views of an event's piggy bank: the popup, which shows how much of the held currency
 * the bank takes, and the hub button, which plays the gain when the player returns. Popup tests
 * read the opened menu for a given number of coins. Hub tests work from two amounts, the one
 * stored in the account preferences when the bank was last shown and the one held now. A gain
 * between them makes currency fly in and the bar run, and the stored amount then moves up.
 */
#include <gmock/gmock.h>

#include "account/prefs/account_prefs.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "hub/top_overlay_menu.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/events/components/event_component_piggy_bank.h"
#include "liveops/events/event_state.h"
#include "liveops/events/ui/event_piggy_bank_popup.h"
#include "liveops/events/ui/main_hub_event_buttons.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/menu_test.h"
#include "support/running_event.h"

// The harvest event's piggy bank: its exchange takes at most 100 "Cur_EvCoins01", it counts as filled from half full,
// and its generator starts the event with 5 energy.
namespace {

class EventPiggyBankPopupTest : public EngineTest {
protected:
    // Account and event are made anew on each call and the menus once per test. The wait at the
    // end lets the popup finish opening.
    Ref<EventPiggyBankPopup> Open(int32_t coins) {
        test::CreateAccount({{"Cur_EvCoins01", coins}});
        if (!m_Started) {
            EXPECT_TRUE(test::StartStoreMenus());
            test::BuildObject(R"({ template: "MenuLoader", /Bank: { template: "EventPiggyBankPopup" } })");
            Step();
            m_Started = true;
        }
        m_Event = test::MakeRunningEvent(
            "Cheat_Harvest", {{"EvGen_Energy", R"({"next_collect_ts":0,"added":{}})"}, {"EvPb_Harvest", ""}});
        const auto popup = MenuManager::Instance()->OpenMenu<EventPiggyBankPopup>(New<test::WholeEventUI>(m_Event));
        StepFor(0.6f);
        return popup;
    }
    static std::string TextAt(const Ref<EventPiggyBankPopup>& popup, std::string_view path) {
        const auto object = popup->GetTransform()->Find(path);
        return object ? object->GetComponent<engine::Text>()->GetText() : "missing";
    }

    Ref<EventState> m_Event;
    bool m_Started = false;
};

TEST_F(EventPiggyBankPopupTest, TheChestFillsUpToItsCapacity) {
    const struct {
        int32_t Coins;
        const char* Progress;
        const char* Count;
        bool Full;
    } cases[] = {{40, "40 / 100", "x40", false}, {150, "100 / 100", "x100", true}};
    for (const auto& [coins, progress, count, full] : cases) {
        SCOPED_TRACE(coins);
        const auto popup = Open(coins);
        // Coins beyond the capacity stay out: 150 held count as 100, which fills the bar and turns
        // on the Full object, while 40 leaves it off.
        EXPECT_EQ(popup->InvestedCurrency(), std::min(coins, 100));
        EXPECT_EQ(TextAt(popup, "SafeArea/Window/Body/Bar/Label"), progress);
        EXPECT_EQ(TextAt(popup, "SafeArea/Window/Body/Chest/Count/Label"), count);
        EXPECT_EQ(popup->GetTransform()->Find("SafeArea/Window/Body/Chest/Full")->GetSceneObject()->ActiveSelf(), full);
        // Closing without buying is a rejection.
        EXPECT_EQ(popup->ActionDone(), "reject");
        popup->CloseMenu();
        StepFor(0.6f);
    }
}

// The level has two thresholds, the given fraction and the capacity itself: with 0.5 and 1000, 499
// gives 0, 500 gives 1 and 1000 gives 2. A capacity of zero counts as full, so 0 of 0 gives 2.
TEST(EventPiggyBankChestTest, TheChestShowsHowFarTheFillHasGone) {
    const struct {
        int32_t Invested, Capacity, Level;
    } cases[] = {{400, 1000, 0}, {499, 1000, 0}, {500, 1000, 1}, {999, 1000, 1}, {1000, 1000, 2}, {0, 0, 2}};
    for (const auto& [invested, capacity, level] : cases)
        EXPECT_EQ(EventPiggyBankPopup::ChestLevel(invested, capacity, 0.5f), level) << invested << " of " << capacity;
}

} // namespace

// The hub half of the harvest bank: the hub button counts "Cur_EvEnergy01", whose generator starts it at 5, and the
// bank holds at most 100.
namespace {

class EventPiggyBankHubTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its menus.
        ASSERT_TRUE(test::StartStoreMenus());
        // A top bar for the fly-in, which the hub always has.
        test::BuildObject(R"({ template: "MenuLoader", /TopOverlayMenu: {
            template: "OverlayFrame", TopOverlayMenu: { use: "$overlayMenu", LeftAnchor: "SafeArea", RightAnchor: "SafeArea" },
        } })");
        Step();
        MenuManager::Instance()->OpenMenu<TopOverlayMenu>();
        // The button is cut down to what the bank uses. Its lock parts are set to null and its
        // progress bar starts inactive, so a bar that shows is one the bank has started.
        m_Button = test::BuildObject(R"({
            template: "HubFeatureButton", MainHubLockedButton: null, /Lock: null,
            MainHubEventButtonWidget: { Button: ".", Image: "Icon", Breadcrumb: ".", ButtonProgressBar: "Progress" },
            /Progress: {
              template: "ProgressBar", active: false,
              MainHubEventButtonProgressBar: {
                ProgressBar: ".", ProgressText: "Label", AnimateProgressBarController: [{ DererevAnimateSlider: {} }],
              },
            } })")
                       ->GetComponent<MainHubEventButtonWidget>();
        Step();
    }
    Ref<EventComponentPiggyBankController> Start(int32_t stored, int32_t held) {
        test::CreateAccount({{"Cur_EvEnergy01", held}});
        const auto event = test::MakeRunningEvent(
            "Cheat_Harvest", {{"EvPb_Harvest", ""}, {"EvGen_Energy", R"({"next_collect_ts":0,"added":{}})"}});
        m_Event = event;
        const auto bank = event->GetController<EventComponentPiggyBankController>();
        // The stored amount is where the gain is counted from, so it has to be in place before the
        // effect is triggered. Zero writes nothing, which makes that case a first visit.
        if (stored) AccountPrefs::SetInt(bank->AmountKey(), stored);
        // The case that fills the bank leaves the breadcrumb new, and without this reset the cases
        // after it would look filled too.
        if (Ref<Breadcrumb> breadcrumb; Breadcrumb::TryGet("Cheat_Harvest", breadcrumb)) breadcrumb->SetIsNew(false);
        bank->RegisterMainHubEventButton(m_Button);
        return bank;
    }

    Ref<MainHubEventButtonWidget> m_Button;
    Ref<EventState> m_Event;
};

TEST_F(EventPiggyBankHubTest, AReturnToTheHubPlaysWhatTheBankGainedSinceItWasShown) {
    const struct {
        int32_t Stored, Held;
        bool Plays;
        const char* Bar;
        int32_t StoredAfter;
        bool Filled;
    } cases[] = {
        {0, 5, false, "", 0, false},          // the first visit holds the initial amount
        {5, 12, true, "12 / 100", 12, false}, // 7 more fly in, the bar runs from 5 to 12
        {12, 100, true, "100 / 100", 100, true},
        {12, 0, false, "", 0, false},  // none held: the stored amount starts over from the initial one
        {12, 8, false, "", 12, false}, // fewer than shown: nothing, and the amount waits for a gain
    };
    for (const auto& [stored, held, plays, bar, storedAfter, filled] : cases) {
        SCOPED_TRACE(testing::Message() << stored << " stored, " << held << " held");
        const auto bank = Start(stored, held);
        bank->TryToTriggerFlyCurrencyEffect();
        // Read before any time passes: the bank has to count as showing its bar from the trigger
        // on, not from the bar's first frame.
        EXPECT_EQ(bank->IsShowingProgressBar(), plays);
        const auto label = m_Button->GetTransform()->Find("Progress/Label")->GetComponent<engine::Text>();
        // Cleared so that a label still empty after five seconds proves that no bar wrote to it,
        // whatever the case before left there.
        label->SetText("");
        StepFor(5.0f);
        // The bar has run and hidden itself again.
        EXPECT_EQ(label->GetText(), bar);
        EXPECT_FALSE(bank->IsShowingProgressBar());
        EXPECT_EQ(AccountPrefs::GetInt(bank->AmountKey()), storedAfter);
        Ref<Breadcrumb> breadcrumb;
        EXPECT_EQ(Breadcrumb::TryGet("Cheat_Harvest", breadcrumb) && breadcrumb->IsNew(), filled);
    }
}

TEST_F(EventPiggyBankHubTest, ASecondReturnWhileTheBarPlaysIsDropped) {
    const auto bank = Start(5, 12);
    bank->TryToTriggerFlyCurrencyEffect();
    bank->TryToTriggerFlyCurrencyEffect();
    // Exactly one error is expected, from the second call. The first playback goes on undisturbed
    // and still stores 12 at its end.
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("Already showing progress bar")));
    StepFor(5.0f);
    EXPECT_EQ(AccountPrefs::GetInt(bank->AmountKey()), 12);
}

} // namespace
