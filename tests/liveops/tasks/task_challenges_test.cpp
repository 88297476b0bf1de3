#include "account/account_message.h"
#include "account/account_property_data.h"
#include "core/time/chrono.h"
#include "liveops/tasks/task_commands.h"
#include "liveops/tasks/task_component_challenges.h"
#include "liveops/tasks/task_controller.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/tables.h"

// The starter daily task offers TC_ClearRooms (RoomClear, target 10) and TC_DefeatFoes (Kills, target 60).
namespace {

struct TaskChallengesTest : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        test::CreateAccount();
    }

    static TaskStateServer Daily(ChallengeCounts progress, OrderedMap<std::string, bool> claimed = {}) {
        TaskStateServer state;
        state.task_id = "Daily";
        state.start_ts = static_cast<int32_t>(Chrono::UtcNowTimestamp());
        state.end_ts = state.start_ts + 86400;
        state.challenge_state = New<TaskChallengesServerState>();
        state.challenge_state->current_progress = std::move(progress);
        state.challenge_state->current_claimed = std::move(claimed);
        return state;
    }

    static void Update(const char* property) {
        AccountMessage::Route(AccountMessage::Type::PropertyUpdated,
                              New<AccountMessage::PropertyUpdate>(AccountPropertyDB::Get(property), 1.0f, nullptr));
    }
};

// A task keeps its challenges laid out by property between updates: what it walks must follow a new offer of the
// server and a new load of the tables, whose rows and properties are other objects.
TEST_F(TaskChallengesTest, AnUpdateCountsTheOfferAndTheTablesOfTheMoment) {
    const auto task = New<TaskController>(Daily({{"TC_ClearRooms", 2}, {"TC_DefeatFoes", 0}}));
    TaskComponentChallenges& challenges = *task->ChallengeComponent();
    const auto pending = [&](const char* id) { return challenges.Progress().PendingDelta(id); };
    Update("RoomClear");
    Update("Kills");
    EXPECT_EQ(pending("TC_ClearRooms"), 1);
    EXPECT_EQ(pending("TC_DefeatFoes"), 1);

    // Claimed, the rooms challenge counts no more; the foes go on.
    challenges.UpdateFromServer(Daily({{"TC_ClearRooms", 10}, {"TC_DefeatFoes", 0}}, {{"TC_ClearRooms", true}}));
    Update("RoomClear");
    Update("Kills");
    EXPECT_EQ(pending("TC_ClearRooms"), 1);
    EXPECT_EQ(pending("TC_DefeatFoes"), 2);

    // The tables loaded again: the update names the new property row, which the challenges' rows find anew.
    test::LoadStarterTables();
    Update("Kills");
    EXPECT_EQ(pending("TC_DefeatFoes"), 3);
    challenges.UpdateFromServer(Daily({{"TC_ClearRooms", 0}, {"TC_DefeatFoes", 5}}));
    Update("RoomClear");
    Update("Kills");
    EXPECT_EQ(pending("TC_ClearRooms"), 2);
    EXPECT_EQ(pending("TC_DefeatFoes"), 4);
    task->OnDestroy();
}

} // namespace
