#include <array>
#include <atomic>
#include <csignal>

#include "account/account_inventory.h"
#include "account/account_properties.h"
#include "account/account_property_data.h"
#include "account/quor_account.h"
#include "app/states/game_state_manager.h"
#include "engine/base/format.h"
#include "liveops/tasks/account_tasks.h"
#include "liveops/tasks/task_component_challenges.h"
#include "liveops/tasks/task_controller.h"
#include "support/engine_test.h"
#include "support/forked_client.h"
#include "support/kill_trial.h"
#include "support/local_backend.h"
#include "support/tables.h"
#include "support/test_run.h"

// The daily task's progress and claims around faults: the client is really killed with a count on the device that the
// server has not confirmed, or with its update or claim taken by the server and the reply not yet back. The relaunched
// client sends the update again under its batch ID, so every count is confirmed once, and a claim is paid once and
// shows claimed.
namespace {

using engine::Json;

enum class Fault {
    /// The update never reaches the server; the client is killed once its count is stored.
    CountedOffline,
    /// The server applies the update and the client is killed before the reply.
    KilledBeforeUpdateReply,
    /// The server pays the claim and the client is killed before the reply.
    KilledBeforeClaimReply,
};

struct Trial {
    Fault Kind;
    std::atomic<bool> Started = false;
    std::atomic<bool> Armed = false;
    std::atomic<int> Dropped = 0;
};

constexpr int Rooms = 3;

Ref<TaskController> DailyTask() {
    Ref<TaskController> task;
    if (const Ref<AccountTasks> tasks = Director::Get<AccountTasks>()) tasks->TryGetTask("Daily", task);
    return task;
}

Ref<TaskChallengeInfo> Challenge(const char* id) {
    Ref<TaskChallengeInfo> info;
    if (const Ref<TaskController> task = DailyTask()) task->ChallengeComponent()->TryGetChallengeInfo(id, info);
    return info;
}

class TaskLaunch : public test::ForkedLaunch {
public:
    TaskLaunch(Trial& trial, std::filesystem::path folder, std::string backendUrl)
        : ForkedLaunch(std::move(folder), std::move(backendUrl)), m_Trial(trial) {}

    void Play() {
        m_Trial.Armed = false;
        StartAndLogIn();
        test::StartGameForRuns();
        GameStateManager::RequestState(GameState::MainMenu);
        Await([] { return test::IsInState(GameState::MainMenu) && Challenge("TC_ClearRooms"); });
        if (!m_Trial.Started.exchange(true)) Fault();
        Await([] { return IsSettled() && !DailyTask()->ChallengeComponent()->HasDirtyChallengeProgress(); });
        const Ref<TaskChallengeInfo> rooms = Challenge("TC_ClearRooms");
        Report(Json::Object({{"progress", rooms->Progress()},
                             {"claimed", rooms->Claimed()},
                             {"points", QuorAccount::Inventory()->GetKeyQuantity("Cur_DailyTasks")}}));
    }

private:
    static void ClearRooms(int count) {
        for (int i = 0; i < count; ++i)
            QuorAccount::Properties()->IncrementProperty(AccountPropertyData::RoomClear(), nullptr);
    }

    void Fault() {
        const Ref<TaskComponentChallenges> challenges = DailyTask()->ChallengeComponent();
        Await(IsSettled);
        if (m_Trial.Kind == Fault::KilledBeforeClaimReply) {
            ClearRooms(10);
            Await([&] { return Challenge("TC_ClearRooms")->IsClaimable() && IsSettled(); });
            m_Trial.Armed = true;
            challenges->ChallengeClaimRequest("TC_ClearRooms");
            Await([] { return false; });
        }
        m_Trial.Armed = true;
        ClearRooms(Rooms);
        // The failed update's batch is on the disk with the count.
        Await([&] { return !challenges->Progress().IsWaiting() && m_Trial.Dropped > 0 && IsSettled(); });
        EngineTest::StepFor(0.5f);
        raise(SIGKILL);
    }

    ScriptedServer::Reply Carry(const ScriptedServer::Request& request) override {
        if (!m_Trial.Armed) return ForkedLaunch::Carry(request);
        switch (m_Trial.Kind) {
            case Fault::CountedOffline: ++m_Trial.Dropped; return {.Body = "", .Status = 503};
            case Fault::KilledBeforeUpdateReply:
            case Fault::KilledBeforeClaimReply: {
                ForkedLaunch::Carry(request);
                raise(SIGKILL);
                return {};
            }
        }
        return ForkedLaunch::Carry(request);
    }

    Trial& m_Trial;
};

class TasksKillTest : public test::KillTrialTest<Trial, TaskLaunch, testing::TestWithParam<Fault>> {
protected:
    TasksKillTest() : KillTrialTest(test::ChapterSheets(3, 3)) {
        test::PrepareGameForRuns();
        Backend().Control(
            R"({"newAccountItems":{"Key_Tutorial_Intro":1,"Key_Tutorial_Hub":1,"FtTk_Tasks":1},"newAccountProgress":{"Chapter01":6}})");
    }

    Json ServerTask(const Json& report) {
        BackendClient inspector(Backend());
        inspector.UserID = report.At("id").AsString();
        inspector.Password = report.At("password").AsString();
        inspector.Login();
        return inspector.Send("task.get_state").At("payload").At("tasks").At("Daily").At("challenge_state");
    }
};

TEST_P(TasksKillTest, EveryCountReachesTheServerOnceAndAClaimIsPaidOnce) {
    Trial& trial = MakeTrial(GetParam());
    Json report;
    ASSERT_TRUE(PlayTrial(trial, report));
    const Json server = ServerTask(report);
    const bool claimed = GetParam() == Fault::KilledBeforeClaimReply;
    const int64_t progress = claimed ? 10 : Rooms;
    EXPECT_EQ(server.At("current_progress").At("TC_ClearRooms").AsInt64(), progress);
    EXPECT_EQ(report.At("progress").AsInt64(), progress);
    EXPECT_EQ(server.At("current_claimed").At("TC_ClearRooms").AsBool(), claimed);
    EXPECT_EQ(report.At("claimed").AsBool(), claimed);
    const Json items = test::ServerItems(Backend(), report);
    EXPECT_EQ(test::CountIn(items, "Cur_DailyTasks"), claimed ? 20 : 0);
    EXPECT_EQ(report.At("points").AsInt64(), claimed ? 20 : 0);
}

std::string NameOf(const testing::TestParamInfo<Fault>& info) {
    constexpr std::array<const char*, 3> names{"CountedOffline", "KilledBeforeUpdateReply", "KilledBeforeClaimReply"};
    return names.at(static_cast<size_t>(info.param));
}

INSTANTIATE_TEST_SUITE_P(, TasksKillTest,
                         testing::Values(Fault::CountedOffline, Fault::KilledBeforeUpdateReply,
                                         Fault::KilledBeforeClaimReply),
                         NameOf);

} // namespace
