#include <atomic>
#include <chrono>
#include <functional>
#include <tuple>

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "app/states/game_state_manager.h"
#include "core/services/director.h"
#include "core/time/chrono.h"
#include "debug/commands/dev_commands.h"
#include "engine/base/format.h"
#include "liveops/events/account_events.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/feature_token_data.h"
#include "support/forked_client.h"
#include "support/kill_trial.h"
#include "support/local_backend.h"
#include "support/parked_state.h"
#include "support/tables.h"
#include "support/temp_folder.h"

// The server's one-time grants of a live event while the client is killed at step N of the fetch that brings them,
// for every N: at a write of the store, or as the server's reply is on its way. One launch schedules the starter
// cheat event; the next ones move the server's clock and their own on together to the phase whose fetch brings the
// grant: the generator's first items at the start of Main, or the conversion of the leftover coins into gold after the
// end. Each launch of the client is a forked process.
namespace {

using engine::Json;
using Fault = test::KillPoint;

constexpr const char* EventID = "Cheat_Harvest";
constexpr int64_t StartingGold = 500;
constexpr int64_t StartingCoins = 20;

enum class Grant { InitialItems, Conversion };

struct Trial {
    bool Strikes() { return Counting && Steps++ == FaultyStep; }

    Grant Of;
    Fault Kind;
    int FaultyStep;
    std::atomic<int> Steps = 0;
    std::atomic<bool> Counting = false;
};

class EventLaunch : public test::KillingLaunch<Trial> {
public:
    EventLaunch(Trial& trial, std::filesystem::path folder, std::string url, bool schedules)
        : KillingLaunch(trial, std::move(folder), std::move(url)), m_Schedules(schedules) {}

    /// Both clocks at that time of the server's calendar, unless they are past it: a relaunch after a kill may be.
    static void PassTimeTo(int64_t timestamp) {
        if (const int64_t now = Chrono::UtcNowTimestamp(); now < timestamp)
            test::PassTime(std::chrono::seconds(timestamp - now));
    }

    void Play() {
        KillAtWrites();
        StartAndLogIn();
        Await(IsSettled);
        // The events reach the account in the hub, whose loading fetches them; the account's token unlocks them.
        FeatureManager::Instance()->UpdateForceStatus(FeatureTokenData::EventsName,
                                                      FeatureManager::FeatureStatus::Unlocked);
        test::EnterParkedState(GameState::MainMenu);
        const Ref<AccountEvents> events = Director::Get<AccountEvents>();
        events->StartLoading(GameState::MainMenu, nullptr);
        Await([&] { return events->IsLoadingDone() && IsSettled(); });
        if (m_Schedules) return Schedule(*events);
        const bool conversion = m_Trial.Of == Grant::Conversion;
        // Counting from the phase before the one whose fetch brings the grant, so that the kill falls in that fetch.
        const EventPhase before = conversion ? EventPhase::Post : EventPhase::Pre;
        Ref<EventState> state;
        // A minute into each phase, well clear of its ends whatever the two clocks drift apart by.
        constexpr int64_t Into = 60;
        if (conversion && events->TryGetEvent(EventID, state)) PassTimeTo(state->Timing().EndTime() + Into);
        Await([&] { return !events->TryGetEvent(EventID, state) || state->Timing().CurrentPhase() >= before; });
        m_Trial.Counting = true;
        if (events->TryGetEvent(EventID, state))
            PassTimeTo(conversion ? state->Timing().PostTime() + Into : state->Timing().StartTime() + Into);
        Await([&] {
            const bool reached =
                conversion ? !events->TryGetEvent(EventID, state)
                           : events->TryGetEvent(EventID, state) && state->Timing().CurrentPhase() == EventPhase::Main;
            return reached && !events->UpdateInProgress() && IsSettled();
        });
        events->TryUpdateEventState();
        Await([&] { return !events->UpdateInProgress() && IsSettled(); });
        Json items = Json::Object({});
        for (const auto& [id, count] : QuorAccount::Inventory()->Counts()) items.Set(id, count);
        Report(Json::Object({{"items", items}}));
    }

private:
    /// The event's Pre begins at once. Each phase lasts far longer than a launch steps through, so that only the moves
    /// of the clocks take the event from one to the next.
    void Schedule(AccountEvents& events) {
        const bool conversion = m_Trial.Of == Grant::Conversion;
        const QuorRPC::Command::EventSchedule schedule = conversion ? QuorRPC::Command::EventSchedule(0, 600, 600, 600)
                                                                    : QuorRPC::Command::EventSchedule(0, 600, 3600, 60);
        bool scheduled = false;
        events._CheatScheduleEvent(EventID, schedule, [&scheduled](const auto&) { scheduled = true; });
        Await([&] { return scheduled && IsSettled(); });
        Report(Json::Object({}));
    }

    bool m_Schedules;
};

class EventKillTest : public testing::TestWithParam<std::tuple<Grant, Fault>> {
protected:
    EventKillTest() {
        test::LoadAccountTables();
        m_Backend.emplace();
    }

    /// False when the fetch ended before that step.
    bool PlayWithFaultAt(int step) {
        // The starter event counts as done, so that the test's own event is the only one. This also puts back the
        // server's clock, which the last trial moved on.
        m_Backend->Control(Concat(R"({"newAccountItems": {"Key_Tutorial_Intro": 1, "Key_Tutorial_Hub": 1, )",
                                  R"("FtTk_Events": 1, "EvKey_StarterDone": 1, "Cur_EvCoins01": )", StartingCoins,
                                  "}}"));
        const TempFolder folder;
        const auto [grant, fault] = GetParam();
        Trial& trial = m_Trial.Make(grant, fault, step);
        const std::string url = m_Backend->Url();
        EXPECT_EQ(
            test::LaunchUntilDone(folder.Path(), [&] { New<EventLaunch>(trial, folder.Path(), url, true)->Play(); }),
            0);
        const int status =
            test::LaunchUntilDone(folder.Path(), [&] { New<EventLaunch>(trial, folder.Path(), url, false)->Play(); });
        SCOPED_TRACE(Concat("Killed at step ", step, ". ", test::Described(status, folder.Path())));
        EXPECT_EQ(status, 0);
        if (status == 0) ExpectAppliedOnce(test::ReadReport(folder.Path()));
        return trial.Steps > step;
    }

    /// The device holds what the server holds, and the server gave its grant once.
    void ExpectAppliedOnce(const Json& report) const {
        const Json items = test::ServerItems(*m_Backend, report);
        for (const auto& [id, count] : report.At("items").Members()) {
            EXPECT_EQ(test::CountIn(items, id), count.AsInt64()) << "of " << id << " on the server and the device";
        }
        if (std::get<Grant>(GetParam()) == Grant::InitialItems) {
            EXPECT_EQ(test::CountIn(items, "Cur_EvEnergy01"), 5) << "the generator's first items, once";
        } else {
            EXPECT_EQ(test::CountIn(items, "Cur_EvCoins01"), 0);
            EXPECT_EQ(test::CountIn(items, "Cur_Soft"), StartingGold + StartingCoins) << "the coins converted once";
        }
    }

    test::Shared<Trial> m_Trial;
    std::optional<LocalBackend> m_Backend;
};

TEST_P(EventKillTest, AGrantOfTheServerReachesTheDeviceOnceWhereverItsFetchIsKilled) {
    const int step = test::ForEveryStep([this](int step) { return PlayWithFaultAt(step); });
    EXPECT_GE(step, 1) << "The fetch is too short to show anything";
}

INSTANTIATE_TEST_SUITE_P(, EventKillTest,
                         testing::Combine(testing::Values(Grant::InitialItems, Grant::Conversion),
                                          testing::Values(Fault::KilledBeforeFlush, Fault::KilledAfterFlush,
                                                          Fault::KilledBeforeReply)));

} // namespace
