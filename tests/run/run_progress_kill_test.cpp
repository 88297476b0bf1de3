#include <atomic>
#include <chrono>
#include <csignal>
#include <tuple>

#include "account/quor_account.h"
#include "app/states/game_state_manager.h"
#include "debug/commands/dev_commands.h"
#include "engine/base/format.h"
#include "engine/scene/time.h"
#include "liveops/challenges/account_achievements.h"
#include "liveops/challenges/achievement_challenge_controller.h"
#include "liveops/dash/account_dash.h"
#include "liveops/dash/dash_challenge_data.h"
#include "liveops/dash/dash_info.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_challenges.h"
#include "liveops/events/event_state.h"
#include "liveops/tasks/account_tasks.h"
#include "liveops/tasks/task_component_challenges.h"
#include "liveops/tasks/task_controller.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/ui/battle_complete_menu.h"
#include "support/forked_client.h"
#include "support/kill_trial.h"
#include "support/local_backend.h"
#include "support/test_run.h"
#include "ui/menus/menu_manager.h"

// A run of three rooms moves a weekly task, an achievement, a dash challenge and an event challenge, and the client is
// killed at step N around the run's end, for every N: at a write of the store, as a message leaves, or as its reply is
// on its way. The relaunched client sends what the server has not confirmed under the same batch IDs, or the same
// values, so that each progress reaches the server exactly once.
namespace {

using engine::Json;
using Fault = test::KillPoint;

constexpr int Rooms = 3;
constexpr const char* TaskChallenge = "TC_FinishRuns";
constexpr const char* Achievement = "Ach_Runs";
constexpr const char* EventID = "Starter_Harvest";
constexpr const char* EventChallenge = "EvC_Harvest_Rooms";

struct Trial {
    bool Strikes() { return Counting && Steps++ == FaultyStep; }

    Fault Kind;
    /// -1 for none.
    int FaultyStep;
    std::atomic<int> Steps = 0;
    /// From the press of the results' last control on.
    std::atomic<bool> Counting = false;
    std::atomic<bool> RunStarted = false;
};

Ref<TaskChallengeInfo> WeeklyChallenge() {
    Ref<TaskController> task;
    Ref<TaskChallengeInfo> info;
    if (const auto tasks = Director::Get<AccountTasks>(); tasks && tasks->TryGetTask("Weekly", task))
        task->ChallengeComponent()->TryGetChallengeInfo(TaskChallenge, info);
    return info;
}

Ref<AchievementChallengeController> Achievements() {
    const auto achievements = Director::Get<AccountAchievements>();
    return achievements ? achievements->ChallengeController() : nullptr;
}

Ref<DashChallengeData> DashRunChallenge(const AccountDash& dash) {
    for (const auto& challenge : dash.GetActiveDailyChallenges()) {
        if (challenge->PlayerProperty() == "RunStart") return challenge;
    }
    return nullptr;
}

Ref<EventComponentChallengesController> EventChallenges() {
    Ref<EventState> event;
    Ref<EventComponentChallengesController> challenges;
    if (const auto events = Director::Get<AccountEvents>(); events && events->TryGetEvent(EventID, event))
        event->TryGetController(challenges);
    return challenges;
}

/// Nothing that the run counted waits to be sent or confirmed.
bool AllSent() {
    const Ref<TaskChallengeInfo> task = WeeklyChallenge();
    const Ref<AchievementChallengeController> achievements = Achievements();
    const Ref<AccountDash> dash = QuorAccount::Dash();
    const Ref<EventComponentChallengesController> event = EventChallenges();
    Ref<TaskController> weekly;
    Director::Get<AccountTasks>()->TryGetTask("Weekly", weekly);
    const Ref<DashChallengeData> runs = dash && dash->HasInfo() ? DashRunChallenge(*dash) : nullptr;
    int32_t dashPending = 0;
    if (runs) dash->TryGetDelta(*runs, dashPending);
    return task && !weekly->ChallengeComponent()->HasDirtyChallengeProgress() && achievements &&
           !achievements->HasDirtyChallengeProgress() && runs && dashPending == 0 && event &&
           !event->HasDirtyChallengeProgress();
}

class ProgressLaunch : public test::KillingLaunch<Trial> {
public:
    using KillingLaunch::KillingLaunch;

    void Play() {
        KillAtWrites();
        StartAndLogIn();
        test::StartGameForRuns();
        GameStateManager::RequestState(GameState::MainMenu);
        Await([] { return test::IsInState(GameState::MainMenu) && WeeklyChallenge() && EventChallenges(); });
        if (!m_Trial.RunStarted.exchange(true)) {
            StartEventNow();
            PlayRun();
        }
        Await([] { return test::IsInState(GameState::MainMenu); });
        Await([] { return IsSettled() && AllSent(); });
        Ref<AchievementChallengeInfo> achievement;
        Achievements()->TryGetChallengeInfo(Achievement, achievement);
        Ref<EventChallengeInfo> event;
        EventChallenges()->TryGetChallengeInfo(EventChallenge, event);
        Ref<DashInfo::DailyInfo::ProgressInfo> dash;
        QuorAccount::Dash()->TryGetDailyProgressInfo(*DashRunChallenge(*QuorAccount::Dash()), dash);
        Report(Json::Object({{"task", WeeklyChallenge()->Progress()},
                             {"achievement", achievement->Progress()},
                             {"dash", dash ? dash->Progress : -1},
                             {"dashID", DashRunChallenge(*QuorAccount::Dash())->ID()},
                             {"event", event->Progress()}}));
    }

private:
    /// A new account's starter event waits in Pre; the run is played in its Main.
    void StartEventNow() {
        const Ref<AccountEvents> events = Director::Get<AccountEvents>();
        bool scheduled = false;
        events->_CheatScheduleEvent(EventID, QuorRPC::Command::EventSchedule(0, 2, 3600, 60),
                                    [&scheduled](const auto&) { scheduled = true; });
        Await([&] { return scheduled && IsSettled() && !events->UpdateInProgress(); });
        // The server's clock and the client's go a minute into Main together, well clear of either end of the phase
        // whatever the two clocks drift apart by during the trial.
        test::PassTime(std::chrono::seconds(60));
        Await([&] {
            Ref<EventState> event;
            return events->TryGetEvent(EventID, event) && event->Timing().CurrentPhase() == EventPhase::Main;
        });
        events->TryUpdateEventState();
        Await([&] { return IsSettled() && !events->UpdateInProgress() && EventChallenges(); });
    }

    void PlayRun() {
        AccountBattle::StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Test", "1", {}));
        Await([] { return MenuManager::Instance()->IsMenuOpen<BattleCompleteMenu>(); });
        Ref<BattleCompleteMenu> results;
        MenuManager::Instance()->TryGetMenu(results);
        m_Trial.Counting = true;
        results->OnMainMenuButtonClicked();
    }
};

/// The number under the first member named `key`, anywhere in `json`; -1 when there is none.
int64_t FindCount(const Json& json, std::string_view key) {
    if (!json.IsObject() && !json.IsArray()) return -1;
    if (json.IsObject()) {
        for (const auto& [name, value] : json.Members()) {
            if (name == key && value.IsNumber()) return value.AsInt64();
            if (const int64_t found = FindCount(value, key); found >= 0) return found;
        }
        return -1;
    }
    for (const Json& item : json.Items()) {
        if (const int64_t found = FindCount(item, key); found >= 0) return found;
    }
    return -1;
}

/// Every owner counts the one finished run (and the dash its one start).
test::SheetTexts Sheets() {
    test::SheetTexts sheets = test::ChapterSheets(Rooms, Rooms);
    sheets["AchievementChallengeData"] =
        "ID,SetID,PlayerProperty,ModifyType,TargetValue,RewardDispenserID,DescriptionLoc,ToastLoc,Condition01,"
        "Condition02\nAch_Runs_1,Ach_Runs,RunComplete,Add,10,Achievement_Gold100,TXT_Ach_Foes,TXT_Ach_Foes_Toast,,";
    sheets["EventChallengeData"] =
        "ID,ScheduleID,PlayerProperty,OnPropertyProgress,TargetValue,InitialValue,RewardDispenserID,DescriptionLoc,"
        "OriginLoc,ToastLoc,Condition01,Condition02\n"
        "EvC_Harvest_Rooms,EvChS_Harvest_Day1,RunComplete,Add,10,0,EvCh_Harvest_Coins,TXT_EvC_Rooms,TXT_EvC_Origin,"
        "TXT_EvC_Rooms_Toast,,\n"
        "EvC_Harvest_Foes,EvChS_Harvest_Day2,Kills,Add,50,0,EvCh_Harvest_Gems,TXT_EvC_Foes,TXT_EvC_Origin,"
        "TXT_EvC_Foes_Toast,,";
    return sheets;
}

/// Each trial plays a run and launches the client twice; the steps of one kind of fault are shared among this many
/// tests, so that each ends in a few minutes on a busy machine.
constexpr int Shares = 6;

class RunProgressKillTest
    : public test::KillTrialTest<Trial, ProgressLaunch, testing::TestWithParam<std::tuple<Fault, int>>> {
protected:
    RunProgressKillTest() : KillTrialTest(Sheets()) { test::PrepareGameForRuns(); }

    /// False when the run's end was over before that step.
    bool PlayWithFaultAt(int step) {
        SCOPED_TRACE(Concat("The client was killed at step ", step));
        // Also puts back the server's clock, which each trial moves on into the event.
        Backend().Control(
            R"({"newAccountItems":{"Key_Tutorial_Intro":1,"Key_Tutorial_Hub":1,"FtTk_Tasks":1,"FtTk_DailyDash":1,)"
            R"("FtTk_Events":1}})");
        Trial& trial = MakeTrial(std::get<Fault>(GetParam()), step);
        Json report;
        if (PlayTrial(trial, report)) ExpectEachProgressOnce(report);
        m_EndSteps = trial.Steps;
        return trial.Steps > step;
    }

    /// The steps of the last trial's end of the run.
    int m_EndSteps = 0;

    void ExpectEachProgressOnce(const Json& report) {
        BackendClient inspector(Backend());
        inspector.UserID = report.At("id").AsString();
        inspector.Password = report.At("password").AsString();
        inspector.Login();
        const Json tasks = inspector.Send("task.get_state").At("payload").At("tasks").At("Weekly");
        EXPECT_EQ(FindCount(tasks, TaskChallenge), 1) << "of the task, on the server";
        const Json achievements = inspector.Send("achievement.get_state").At("payload");
        EXPECT_EQ(FindCount(achievements, Achievement), 1) << "of the achievement, on the server";
        const Json dash = inspector.Send("dash.get_info").At("payload").At("dash_info").At("daily");
        EXPECT_EQ(FindCount(dash.At("current_progress").At(report.At("dashID").AsString()), "progress"), 1)
            << "of the dash, on the server";
        const Json events = inspector.Send("event.get_state").At("payload").At("events");
        EXPECT_EQ(FindCount(events, EventChallenge), 1) << "of the event, on the server";
        for (const char* owner : {"task", "achievement", "dash", "event"})
            EXPECT_EQ(report.At(owner).AsInt64(), 1) << "of the " << owner << ", on the device";
    }
};

TEST_P(RunProgressKillTest, EachProgressOfTheRunReachesTheServerOnce) {
    test::ForEveryStep([this](int step) { return PlayWithFaultAt(step); }, {std::get<int>(GetParam()), Shares});
    RecordProperty("EndSteps", m_EndSteps);
    EXPECT_GE(m_EndSteps, 4) << "The run's end is too short to show anything";
}

INSTANTIATE_TEST_SUITE_P(, RunProgressKillTest,
                         testing::Combine(testing::Values(Fault::KilledBeforeFlush, Fault::KilledAfterFlush,
                                                          Fault::KilledBeforeRequest, Fault::KilledBeforeReply),
                                          testing::Range(0, Shares)));

} // namespace
