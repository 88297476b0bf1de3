/*
 * Plays the task, achievement and milestone commands against a local backend, with one new account
 * for each test. Progress is reported as deltas in named batches, a claim then pays what is
 * complete, and the points from those claims open the milestones. Periods are turned by setting
 * the backend's clock ahead. The server keeps progress and claims between requests, so the steps
 * of a test build on each other and cannot be reordered.
 */
#include "support/engine_test.h"
#include "support/local_backend.h"
#include "support/tables.h"

// The starter tasks: "Daily" offers TC_BuyGold (1), TC_ClearRooms (10) and TC_DefeatFoes (60), each paying the daily
// points; the achievement Ach_Foes has tiers of 10, 50 and 100.
namespace {

using engine::Json;

constexpr int64_t Day = 86400;

class TaskCommandTest : public EngineTest {
protected:
    TaskCommandTest() {
        test::LoadStarterTables();
        m_Player.emplace(m_Backend.emplace());
        // The reply to the account's creation is kept, because one test compares the tasks in it
        // with those of the state command.
        m_Login = m_Player->Create();
    }

    Json Send(std::string_view name, Json payload = Json::Object()) { return m_Player->Send(name, std::move(payload)); }
    Json State() { return Send("task.get_state").At("payload"); }
    // The deltas are JSON text for the task "Daily". The batch id decides whether they count: the
    // server applies one id once, so a test needs a new id for each update that should take
    // effect.
    Json Update(const std::string& deltas, const std::string& batch) {
        return Send("task.challenge_update",
                    Json::Object({{"task_id", "Daily"}, {"current_deltas", Json::Parse(deltas)}, {"batch_id", batch}}));
    }
    Json Claim(const std::string& challenge) {
        return Send("task.challenge_claim", Json::Object({{"task_id", "Daily"}, {"challenge_id", challenge}}));
    }
    // An item missing from the account's list counts as 0. The local keeps alive what the pointer
    // from Find refers to.
    int64_t Held(std::string_view item) {
        const Json items = m_Player->Items();
        const Json* count = items.Find(item);
        return count ? count->AsInt64() : 0;
    }
    // Sets the distance from the real clock in seconds, so TurnClock(Day) puts the server one day
    // ahead.
    void TurnClock(int64_t seconds) const { m_Backend->Control(Json::Object({{"clockOffset", seconds}}).Dump()); }

    std::optional<LocalBackend> m_Backend;
    std::optional<BackendClient> m_Player;
    Json m_Login;
};

TEST_F(TaskCommandTest, TheStateOffersEveryChallengeOfEachTaskForItsPeriodAsTheLoginDoes) {
    const Json state = State();
    const Json& daily = state.At("tasks").At("Daily");
    EXPECT_EQ(daily.At("challenge_state").At("current_progress"),
              Json::Parse(R"({"TC_BuyGold":0,"TC_ClearRooms":0,"TC_DefeatFoes":0})"));
    EXPECT_EQ(daily.At("end_ts").AsInt64() - daily.At("start_ts").AsInt64(), Day);
    const Json& weekly = state.At("tasks").At("Weekly");
    EXPECT_EQ(weekly.At("end_ts").AsInt64() - weekly.At("start_ts").AsInt64(), 7 * Day);
    // The whole objects are compared, so the login must give the same periods and progress as the
    // state command, and not just the same task names.
    EXPECT_EQ(m_Login.At("payload").At("tasks"), state.At("tasks"));
    // No period has turned on a new account, so there are no points to take back.
    EXPECT_EQ(state.At("rewards"), Json::Parse(R"({"items":{}})"));
    EXPECT_EQ(m_Login.At("payload").At("achievement"),
              Json::Parse(R"({"current_progress":{},"current_claim_count":{}})"));
}

TEST_F(TaskCommandTest, DeltasRaiseProgressOnceABatchUpToTheTargetAndNeverLowerIt) {
    // The rows run in order on one account, and each expects the sum so far. TC_DefeatFoes gets
    // 100 and stops at its target of 60. The repeated batch "a" leaves TC_ClearRooms at 4 instead
    // of 8. In the last row 4 + 9 = 13 stops at 10.
    const struct {
        const char* Deltas;
        const char* Batch;
        const char* Progress;
    } steps[] = {
        {R"({"TC_ClearRooms":4,"TC_DefeatFoes":100})", "a", R"({"TC_BuyGold":0,"TC_ClearRooms":4,"TC_DefeatFoes":60})"},
        // The same batch again, as after a lost reply, and a negative delta, as a "Set" below the server's value.
        {R"({"TC_ClearRooms":4})", "a", R"({"TC_BuyGold":0,"TC_ClearRooms":4,"TC_DefeatFoes":60})"},
        {R"({"TC_ClearRooms":-3,"TC_BuyGold":1})", "b", R"({"TC_BuyGold":1,"TC_ClearRooms":4,"TC_DefeatFoes":60})"},
        // A challenge that the task does not offer is passed over.
        {R"({"TC_FinishRuns":2,"TC_ClearRooms":9})", "c", R"({"TC_BuyGold":1,"TC_ClearRooms":10,"TC_DefeatFoes":60})"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Batch);
        EXPECT_EQ(Update(step.Deltas, step.Batch).At("payload").At("current_progress"), Json::Parse(step.Progress));
    }
    // Reading the state again shows that the progress was stored, and not only put into the reply.
    EXPECT_EQ(State().At("tasks").At("Daily").At("challenge_state").At("current_progress"),
              Json::Parse(steps[3].Progress));
}

TEST_F(TaskCommandTest, AClaimPaysACompleteOfferedChallengeOfTheCurrentPeriodOnce) {
    // Taken before the claims, so that the check below measures only what they paid.
    const int64_t points = Held("Cur_DailyTasks");
    EXPECT_THAT(Claim("TC_BuyGold").At("error").AsString(), testing::HasSubstr("is not complete"));
    m_Player->Login();
    EXPECT_THAT(Claim("TC_FinishRuns").At("error").AsString(), testing::HasSubstr("does not offer"));
    m_Player->Login();
    // Two challenges are completed but only TC_BuyGold is claimed. TC_ClearRooms stays complete
    // and unpaid, for the check after the period has ended.
    Update(R"({"TC_BuyGold":1,"TC_ClearRooms":10})", "a");
    EXPECT_EQ(Claim("TC_BuyGold").At("payload"), Json::Parse(R"({"rewards":{"items":{"Cur_DailyTasks":20}}})"));
    EXPECT_THAT(Claim("TC_BuyGold").At("error").AsString(), testing::HasSubstr("is claimed already"));
    EXPECT_EQ(Held("Cur_DailyTasks"), points + 20);
    EXPECT_EQ(State().At("tasks").At("Daily").At("challenge_state").At("current_claimed").At("TC_BuyGold"), true);

    // Once the period has ended, its complete challenge is no longer paid.
    TurnClock(Day);
    m_Player->Login();
    // The login turned the period, so its progress is that of the new one.
    EXPECT_THAT(Claim("TC_ClearRooms").At("error").AsString(), testing::HasSubstr("is not complete"));
}

TEST_F(TaskCommandTest, ATurnStartsANewPeriodAndTheNextStateTakesBackThePointsOnce) {
    Update(R"({"TC_BuyGold":1})", "a");
    Claim("TC_BuyGold");
    const Json before = State().At("tasks").At("Daily");
    TurnClock(Day);
    // No login comes between the clock and this request: asking for the state is enough to turn
    // the period.
    const Json turned = State();
    const Json& daily = turned.At("tasks").At("Daily");
    EXPECT_EQ(daily.At("start_ts").AsInt64(), before.At("start_ts").AsInt64() + Day);
    EXPECT_EQ(daily.At("challenge_state").At("current_claimed").At("TC_BuyGold"), false);
    // The 20 points of the old period's claim are reported as a negative reward. The second
    // request reports nothing, so they are taken once: 0, then 20, then 0 again.
    EXPECT_EQ(turned.At("rewards"), Json::Parse(R"({"items":{"Cur_DailyTasks":-20}})"));
    EXPECT_EQ(State().At("rewards"), Json::Parse(R"({"items":{}})"));
    EXPECT_EQ(Held("Cur_DailyTasks"), 0);
}

TEST_F(TaskCommandTest, DevelopmentResetsStartTheTaskAndTheAchievementsAgain) {
    Update(R"({"TC_ClearRooms":3})", "a");
    const Json reset = Send("dev.reset_task", Json::Object({{"task_id", "Daily"}})).At("payload");
    EXPECT_EQ(reset.At("tasks").At("Daily").At("challenge_state").At("current_progress").At("TC_ClearRooms"), 0);
    Send("achievement.challenge_update",
         Json::Object({{"current_deltas", Json::Parse(R"({"Ach_Foes":3})")}, {"batch_id", "x"}}));
    // After the reset the achievement is missing from both maps, just as on a new account, and is
    // not listed with a 0.
    EXPECT_EQ(Send("dev.reset_achievement").At("payload"),
              Json::Parse(R"({"current_progress":{},"current_claim_count":{}})"));
}

TEST_F(TaskCommandTest, AnAchievementIsClaimedTierByTierWhileItsProgressReachesEach) {
    const auto update = [&](const char* deltas, const char* batch) {
        return Send("achievement.challenge_update",
                    Json::Object({{"current_deltas", Json::Parse(deltas)}, {"batch_id", batch}}))
            .At("payload");
    };
    const auto claim = [&] {
        return Send("achievement.challenge_claim", Json::Object({{"challenge_id", "Ach_Foes"}}));
    };
    // The unknown Ach_Nowhere is dropped without an error, and the known achievement in the same
    // batch still counts. The repeat of batch "a" below leaves 60 instead of making it 120.
    EXPECT_EQ(update(R"({"Ach_Foes":60,"Ach_Nowhere":5})", "a"),
              Json::Parse(R"({"current_progress":{"Ach_Foes":60}})"));
    EXPECT_EQ(update(R"({"Ach_Foes":60})", "a"), Json::Parse(R"({"current_progress":{"Ach_Foes":60}})"));
    const int64_t gold = Held("Cur_Soft");
    // One entry for each claim in turn; nullptr means a refusal. The progress of 60 reaches the
    // tiers of 10 and 50, so two claims pay, and the third fails at 100.
    const struct {
        const char* Outcome;
    } claims[] = {{R"({"items":{"Cur_Soft":100}})"}, {R"({"items":{"Cur_Soft":300}})"}, {nullptr}};
    for (const auto& expected : claims) {
        const Json reply = claim();
        if (expected.Outcome) {
            EXPECT_EQ(reply.At("payload").At("rewards"), Json::Parse(expected.Outcome));
        } else {
            EXPECT_THAT(reply.At("error").AsString(), testing::HasSubstr("has not reached the target of tier 3"));
            m_Player->Login();
        }
    }
    // 100 for the first tier and 300 for the second; the refused third claim added nothing.
    EXPECT_EQ(Held("Cur_Soft"), gold + 400);
    EXPECT_EQ(Send("achievement.get_state").At("payload"),
              Json::Parse(R"({"current_progress":{"Ach_Foes":60},"current_claim_count":{"Ach_Foes":2}})"));
    // The progress stops at the last tier's target.
    EXPECT_EQ(update(R"({"Ach_Foes":500})", "b").At("current_progress").At("Ach_Foes"), 100);
}

} // namespace

namespace {

// Two claims of 20 points make 40, which covers the first two milestones but not the third. A
// milestone is claimed by using a dispenser whose id is a fixed prefix and the row's name.
TEST_F(TaskCommandTest, TaskMilestonesArePaidInTrackOrderOnceTheTasksPointsReachThem) {
    Update(R"({"TC_BuyGold":1,"TC_ClearRooms":10})", "a");
    Claim("TC_BuyGold");
    Claim("TC_ClearRooms");
    const auto use = [&](const char* row) {
        return Send("item.use_dispenser", Json::Object({{"dispenser_id", std::string("TaskMilestoneDsp_") + row}}));
    };
    const int64_t gold = Held("Cur_Soft");
    // A Refusal of nullptr means that the claim must pay. The rows share one account, so the
    // number claimed in each message depends on the rows before it.
    const struct {
        const char* Row;
        const char* Refusal;
    } claims[] = {
        // 40 points: the second row is reached, but the first comes first.
        {"TM_Daily_2", "is number 2 of TaskMs_Daily, which has 0 claimed"},
        {"TM_Daily_1", nullptr},
        {"TM_Daily_1", "is number 1 of TaskMs_Daily, which has 1 claimed"},
        {"TM_Daily_2", nullptr},
        {"TM_Daily_3", "needs more points"},
    };
    for (const auto& claim : claims) {
        SCOPED_TRACE(claim.Row);
        const Json reply = use(claim.Row);
        if (claim.Refusal) {
            EXPECT_THAT(reply.At("error").AsString(), testing::HasSubstr(claim.Refusal));
            m_Player->Login();
        } else {
            // Each paid milestone also grants one of these tokens. Two claims pay, and the account
            // ends with two of them.
            EXPECT_EQ(reply.At("payload").At("rewards").At("items").At("TaskMilestoneDspUsed_TaskMs_Daily"), 1);
        }
    }
    EXPECT_EQ(Held("Cur_Soft"), gold + 200);
    // The new account's 100 gems and 20 from the milestones.
    EXPECT_EQ(Held("Cur_Hard"), 100 + 20);
    EXPECT_EQ(Held("TaskMilestoneDspUsed_TaskMs_Daily"), 2);
}

} // namespace
