/*
 * Tests the Events page on an account whose events are replaced as each test needs. For the
 * sub-page list, Give writes the server state, a phase message is routed and the host page is
 * asked whether it is available, after which the offered names are compared. The scheduling tests
 * set fields of the schedule page and call its checks directly. Those checks refuse unknown IDs,
 * events that are already scheduled, keys that two events cannot share, and phases that are too
 * short or overlap.
 */
#include <gmock/gmock.h>

#include "app/states/game_state_manager.h"
#include "core/time/chrono.h"
#include "debug/cheatmenu/pages/events/cheat_menu_events.h"
#include "debug/cheatmenu/pages/events/cheat_menu_events_component_pages.h"
#include "debug/cheatmenu/pages/events/cheat_menu_events_schedule.h"
#include "engine/base/format.h"
#include "engine/scene/time.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "liveops/events/account_events.h"
#include "liveops/events/event_commands.h"
#include "liveops/events/event_message.h"
#include "liveops/events/event_state.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/feature_token_data.h"
#include "support/cheat_menu_test.h"

// The Events page over the starter events: "Harvest_Veteran", a personal event that needs the key of
// "EvReq_Harvest", and "Cheat_Harvest", the cheat-triggered one; both have a generator, challenges and a shop.
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

class EventPages : public CheatMenuTest {
protected:
    void SetUp() override {
        // The token puts the events feature into the new account, and the forced status unlocks
        // it, so the tests do not depend on how the feature is normally unlocked.
        test::CreateAccount({{FeatureTokenData::EventsName, 1}});
        FeatureManager::Instance()->UpdateForceStatus(FeatureTokenData::EventsName,
                                                      FeatureManager::FeatureStatus::Unlocked);
    }

    /// Replaces the account's events by these, each in Main for an hour from now, with the starter event's
    /// components.
    static void Give(const std::vector<std::string>& ids,
                     const std::vector<std::string>& components = {"EvGen_Energy", "EvCh_Harvest", "EvEx_Harvest"}) {
        EventsStateServer::Events events;
        const auto now = static_cast<int32_t>(Chrono::UtcNowTimestamp());
        for (const std::string& id : ids) {
            const auto record = New<EventStateServer>();
            record->event_id = id;
            record->vis_data_id = "EvVis_Harvest";
            record->state = "main phase";
            // Pre began a minute ago and Main 30 seconds ago; Main ends in 3600 seconds and the
            // last phase in 7200. The overlap check further down counts on these lengths.
            record->pre_ts = now - 60;
            record->start_ts = now - 30;
            record->end_ts = now + 3600;
            record->post_ts = now + 7200;
            for (const std::string& component : components) {
                const auto state = New<EventComponentStateServer>();
                state->component_id = component;
                state->state_json = engine::Json::Object();
                record->components.emplace(component, state);
            }
            events.emplace(id, record);
        }
        QuorAccount::Events()->UpdateState(events);
    }

    // The menu must exist, so the tests open a page before they call this or the two helpers built
    // on it.
    static Ref<CheatMenuEvents> Host() { return CheatMenu::Instance()->GetPage<CheatMenuEvents>(); }
    static std::vector<std::string> Offered() {
        std::vector<std::string> names;
        for (const auto& page : Host()->AvailablePages()) names.push_back(page->Name());
        return names;
    }
    // Finds the sub-page by its type among those offered and gives null when it is not there, so a
    // caller has to check the result.
    static Ref<CheatMenuEventsPageEventSchedule> SchedulePage() {
        for (const auto& page : Host()->AvailablePages()) {
            if (const auto schedule = Cast<CheatMenuEventsPageEventSchedule>(page)) return schedule;
        }
        return nullptr;
    }
};

TEST_F(EventPages, TheSubPagesOfferedFollowTheStateAndTheControllersAndKeepTheChoice) {
    EnterState(GameState::MainMenu);
    OpenPage("Events");
    // These four are offered without any event.
    const std::vector<std::string> bare{"Event State", "Schedule", "Controllers", "Popups"};
    EXPECT_THAT(Offered(), ElementsAreArray(bare));

    Give({"Cheat_Harvest"});
    // The event is looked up while the account holds it, and the reference is kept because the
    // last message below is routed after the event has been removed.
    const Ref<EventState> harvest = QuorAccount::Events()->GetEvent("Cheat_Harvest");
    EventMessage::Route(EventMessage::Type::OnMainPhase, harvest);
    // The next pass draws the new grid.
    ASSERT_TRUE(Host()->IsAvailable());
    StepFor(0.1f);
    Press("Controllers");
    // Generator, Challenges and Exchanges match the three components that Give adds by default.
    // They appear at their own places in the order, not after the four that were there before.
    EXPECT_THAT(Offered(), ElementsAre("Event State", "Generator", "Schedule", "Challenges", "Exchanges", "Controllers",
                                       "Popups"));
    EXPECT_EQ(Host()->SelectedPage()->Name(), "Controllers");
    EXPECT_TRUE(Shows("EventComponentChallengesController"));
    Press("Challenges");
    EXPECT_TRUE(Shows("Challenges Progresses"));

    // A refresh that still offers the chosen sub-page keeps it.
    Give({"Cheat_Harvest", "Cheat_Harvest_2"});
    EventMessage::Route(EventMessage::Type::OnPrePhase, harvest);
    ASSERT_TRUE(Host()->IsAvailable());
    EXPECT_EQ(Host()->SelectedPage()->Name(), "Challenges");

    // Once the event is gone, the first sub-page is chosen.
    Give({});
    EventMessage::Route(EventMessage::Type::OnEnded, harvest);
    ASSERT_TRUE(Host()->IsAvailable());
    EXPECT_THAT(Offered(), ElementsAre("Event State", "Schedule", "Controllers", "Popups"));
    EXPECT_EQ(Host()->SelectedPage()->Name(), "Event State");
}

TEST_F(EventPages, ThePiggyBanksFillIsTheHeldShareOfItsMostInPlainFloatForm) {
    using PiggyBank = CheatMenuEvents::CheatMenuEventsPagePiggyBank;
    // 25 of 100 gives 0.25. A maximum of zero gives 0 instead of the infinity that a float
    // division would produce.
    EXPECT_EQ(Format("{0}", PiggyBank::Percentage(25, 100)), "0.25");
    EXPECT_EQ(Format("{0}", PiggyBank::Percentage(25, 0)), "0");
}

TEST_F(EventPages, ABattleOffersTheEventsChallengesAndNoneOfTheHubsSubPages) {
    // The event is in the account before the battle is entered, and this test routes no message of
    // its own. Of the three component sub-pages Challenges remains, while Generator and Exchanges
    // are left out.
    Give({"Cheat_Harvest"});
    EnterState(GameState::Battle);
    OpenPage("Events");
    EXPECT_THAT(Offered(), ElementsAre("Event State", "Schedule", "Challenges", "Controllers", "Popups"));
}

TEST_F(EventPages, ThePhaseLengthsAreCheckedBeforeAnythingIsSent) {
    // The error text doubles as the expected result: an empty one means that the length is
    // accepted. A length of 10 passes and 9 fails. 0 passes where AllowZero is set, but -10 fails
    // even there. The flag also decides whether the message mentions 0s.
    const struct {
        const char* Name;
        bool AllowZero;
        float Length;
        const char* Error;
    } cases[] = {
        {"Delay", true, 0, ""},
        {"Delay", true, 5, "Duration Delay must be greater than 10s or 0s"},
        {"Delay", true, 9, "Duration Delay must be greater than 10s or 0s"},
        {"Delay", true, 10, ""},
        {"Pre", true, 5, "Duration Pre must be greater than 10s or 0s"},
        {"Main", false, 0, "Duration Main must be greater than 10s"},
        {"Main", false, 9, "Duration Main must be greater than 10s"},
        {"Main", false, 10, ""},
        {"Post", true, -10, "Duration Post must be greater than 10s or 0s"},
    };
    for (const auto& [name, allowZero, length, error] : cases) {
        std::string failure;
        EXPECT_EQ(CheatMenuEventsPageEventSchedule::ValidateInterval(name, length, allowZero, failure), !*error)
            << name << " " << length;
        EXPECT_EQ(failure, error) << name << " " << length;
    }

    // With the clock fixed, the four timestamps are running sums of the lengths: a delay of 0
    // gives 1700000000, then 30, 180 and 30 more seconds give 1700000030, 1700000210 and
    // 1700000240.
    engine::Time::SetUtcNow(std::chrono::system_clock::from_time_t(1700000000));
    const EventTiming timing = CheatMenuEventsPageEventSchedule::GetTiming({0, 30, 180, 30});
    EXPECT_EQ(timing, EventTiming(1700000000, 1700000030, 1700000210, 1700000240));
}

TEST_F(EventPages, AnEventIsScheduledOnlyWhenItsIDAndKeysAndPhasesAllowIt) {
    EnterState(GameState::MainMenu);
    OpenPage("Events");
    Press("Schedule");
    const Ref<CheatMenuEventsPageEventSchedule> page = SchedulePage();
    ASSERT_TRUE(page);
    EXPECT_FALSE(IsEnabled("Use Custom ID"));

    // The keys that two rows share come from the starter content, so only the one that matters is named here.
    const struct {
        const char* ID;
        const char* Error;
        const char* SharedKey;
    } ids[] = {
        {"NoSuchEvent", "No event data exist with ID 'NoSuchEvent'", ""},
        {" Cheat_Harvest", "No event data exist with ID ' Cheat_Harvest'", ""},
        // The personal event needs the key that it would share with itself.
        {"Harvest_Veteran",
         "Cheat Event Harvest_Veteran and uncompleted Personal Event Harvest_Veteran are both dependent on Keys '",
         "EvKey_Harvest"},
        // Both sell for the shop's coins while the personal event is not done.
        {"Cheat_Harvest",
         "Cheat Event Cheat_Harvest and uncompleted Personal Event Harvest_Veteran are both dependent on Keys '",
         "Cur_EvCoins01"},
    };
    for (const auto& [id, error, key] : ids) {
        page->m_EventID = id;
        std::string failure;
        EXPECT_FALSE(page->ValidateEventID(failure)) << id;
        EXPECT_THAT(failure, testing::StartsWith(error)) << id;
        EXPECT_THAT(failure, testing::HasSubstr(key)) << id;
        // This ending belongs to the messages about keys; the rows for unknown IDs name no key and
        // skip the check.
        if (*key) EXPECT_THAT(failure, testing::EndsWith("' which cannot be shared")) << id;
    }

    // Holding EvKey_HarvestDone makes the personal event count as completed. Its claim on the
    // shop's coins falls away, and Cheat_Harvest, refused in the loop above, now passes.
    QuorAccount::Inventory()->ApplyTransaction(New<InventoryTransaction>(
        InventoryTransaction::DeltaType::Signed, ItemSourceData::Cheat(), Inventory{{"EvKey_HarvestDone", 1}}));
    page->m_EventID = "Cheat_Harvest";
    std::string failure;
    EXPECT_TRUE(page->ValidateEventID(failure)) << failure;
    // The event in the account has a suffixed ID and still counts as Cheat_Harvest, so a second
    // one under the plain ID is refused.
    Give({"Cheat_Harvest_2"});
    EXPECT_FALSE(page->ValidateEventID(failure));
    EXPECT_EQ(failure, "Event ID 'Cheat_Harvest' is already scheduled 'Cheat_Harvest_2'");

    // Main and Post may not overlap those of an event that needs the same unshared key, for the next hour and more.
    Give({"Harvest_Veteran"}, {"EvReq_Harvest"});
    page->m_EventID = "Harvest_Veteran";
    EXPECT_FALSE(page->ValidateTiming(failure));
    EXPECT_EQ(failure,
              "Cheat Event Harvest_Veteran main and/or post phases overlaps Harvest_Veteran and are both "
              "dependent on Keys 'EvKey_Harvest' which cannot be shared");
    // 86400 seconds is one day, which moves the new phases well past the existing event, whose
    // last timestamp is 7200 seconds away.
    page->m_Schedule.Delay = 86400;
    EXPECT_TRUE(page->ValidateTiming(failure)) << failure;
    // The long delay stays in place, so no overlap is left and the failure comes from the length
    // of Main alone.
    page->m_Schedule.MainDuration = 0;
    EXPECT_FALSE(page->ValidateTiming(failure));
    EXPECT_EQ(failure, "Duration Main must be greater than 10s");
}

} // namespace
