/*
 * Checks when an event's intro popup shows itself and that it does so once. The first test opens
 * the popup directly, for an event still in Main and for one past it, and looks at the menu's
 * state and the stored seen flag. The second leaves the opening to EventIntroPopupDirector: a
 * running event arrives while the game is still changing to the hub, and the end of that change
 * must queue one intro. Time moves by explicit steps, so a state is read after stepping.
 */
#include <gmock/gmock.h>

#include "account/prefs/account_prefs.h"
#include "core/services/director.h"
#include "core/states/game_state_message.h"
#include "core/time/chrono.h"
#include "liveops/events/event_commands.h"
#include "liveops/events/event_state.h"
#include "liveops/events/ui/event_intro_popup.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/feature_token_data.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/menu_test.h"
#include "support/parked_state.h"
#include "support/running_event.h"

// The harvest event's exchanges intro, opened as the menu queue opens it.
namespace {

// Places the event by when its Main began and how long it lasts, with 60 seconds of Pre and 600 of
// Post around it. With (60, 3600) Main has 3540 seconds left; with (60, 30) it ended 30 seconds
// ago.
Ref<EventState> HarvestEvent(int32_t startedSecondsAgo, int32_t mainSeconds) {
    EventStateServer record;
    record.event_id = "Cheat_Harvest";
    record.vis_data_id = "EvVis_Harvest";
    const auto now = static_cast<int32_t>(Chrono::UtcNowTimestamp());
    record.pre_ts = now - startedSecondsAgo - 60;
    record.start_ts = now - startedSecondsAgo;
    record.end_ts = record.start_ts + mainSeconds;
    record.post_ts = record.end_ts + 600;
    // The phase name is derived from the same times, so the record can't contradict itself.
    record.state = now < record.end_ts ? "main phase" : "post phase";
    const auto shop = New<EventComponentStateServer>();
    shop->component_id = "EvEx_Harvest";
    shop->state_json = engine::Json::Object();
    record.components.emplace("EvEx_Harvest", shop);
    return EventState::TryCreate(record);
}

/// The intro popup as the hub holds it. The account talks to a scripted server, which a change of game state asks.
class EventIntroPopupTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        ASSERT_TRUE(test::StartStoreMenus());
        // The popup must exist under a MenuLoader before a test asks the menu manager to open it
        // by type.
        test::BuildObject(R"({ template: "MenuLoader", /Intro: { template: "EventIntroExchangesPopup" } })");
        Step();
        test::CreateAccount();
    }
};

TEST_F(EventIntroPopupTest, AQueuedIntroWhoseEventHasLeftMainClosesUnseen) {
    // The second event is already in Post when its popup is opened, like one that waited in the
    // queue for too long.
    for (const auto& [mainSeconds, opens] : {std::pair{3600, true}, std::pair{30, false}}) {
        SCOPED_TRACE(mainSeconds);
        const Ref<EventState> event = HarvestEvent(60, mainSeconds);
        const auto intro = MenuManager::Instance()->OpenMenu<EventIntroExchangesPopup>(New<EventPopupData>(event));
        StepFor(0.6f);
        EXPECT_EQ(intro->MenuState() == GameMenu::State::Open, opens);
        // The seen flag is set by an intro that opened, and stays unset for one that closed
        // itself.
        EXPECT_EQ(AccountPrefs::GetBool(EventIntroPopup::SeenKey("Cheat_Harvest")), opens);
        if (opens) intro->CloseMenu();
        StepFor(0.6f);
        // The flag is stored by event ID and both passes use the same event, so it is cleared to
        // start the second one unseen.
        AccountPrefs::SetBool(EventIntroPopup::SeenKey("Cheat_Harvest"), false);
    }
}

/// Also the intro service, in a game whose change of state to the hub has begun.
struct EventIntroArrivalTest : EventIntroPopupTest {
    void SetUp() override {
        EventIntroPopupTest::SetUp();
        FeatureManager::Instance()->UpdateForceStatus(FeatureTokenData::EventsName,
                                                      FeatureManager::FeatureStatus::Unlocked);
        // Enters the hub's state without finishing the change; the test sends the finish message
        // itself, and so decides what happens before it.
        test::EnterParkedState(GameState::MainMenu);
        Director::GetOrCreate<EventIntroPopupDirector>();
    }
};

TEST_F(EventIntroArrivalTest, AnEventThatEntersMainWhileTheHubArrivesIsIntroducedOnceTheArrivalEnds) {
    Director::GetOrCreate<EventIntroPopupDirector>();
    const Ref<MenuManager> menus = MenuManager::Instance();
    // Holds the queue back, so that a queued intro can be seen there before it plays.
    menus->StopQueuedMenus("test");

    // The hub's fetch brings the event in Main while the hub is still arriving: the arrival introduces it.
    test::HoldRunningEvents({{"Cheat_Harvest", {{"EvEx_Harvest", "{}"}}}});
    // The event is in Main by now, but the arrival has not ended. An intro queued here would be
    // followed by another when it ends.
    EXPECT_TRUE(menus->IsMenuQueueEmpty()) << "queued before the arrival, and again by it";
    GameStateMessage::Route(GameStateMessage::Type::OnStateChangeFinish,
                            New<GameStateMessage::StateChange>(GameState::MainMenu, GameState::Login, nullptr));
    ASSERT_FALSE(menus->IsMenuQueueEmpty());

    // Releases the hold under the same key it was placed with.
    menus->PlayQueuedMenus("test");
    StepFor(0.6f);
    Ref<EventIntroExchangesPopup> intro;
    ASSERT_TRUE(menus->TryGetMenu(intro));
    ASSERT_EQ(intro->MenuState(), GameMenu::State::Open);
    intro->CloseMenu();
    StepFor(0.6f);
    // A second intro would now either wait in the queue or have opened again, so both are ruled
    // out.
    EXPECT_TRUE(menus->IsMenuQueueEmpty());
    EXPECT_NE(intro->MenuState(), GameMenu::State::Open) << "one intro";
}

} // namespace
