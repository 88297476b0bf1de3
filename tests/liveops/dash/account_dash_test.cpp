/*
 * Drives the account's daily and weekly dash against a scripted server and checks its messages,
 * the price of the previous week, the batching of progress and the retry of failed requests. Tests
 * choose the dash info with Serve and load it with Fetch, or have requests refused through
 * m_FailInfo and m_FailUpdate. Progress enters as PropertyUpdated messages and leaves as one
 * dash.update when a battle completes. A refusal ends the session, so a test calls StartSession
 * before it expects further requests to succeed.
 */
#include <mutex>

#include "account/account_message.h"
#include "account/account_property_data.h"
#include "core/states/game_state_message.h"
#include "engine/base/format.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/dash/account_dash.h"
#include "liveops/dash/dash_challenge_data.h"
#include "liveops/dash/dash_message.h"
#include "liveops/features/feature_manager.h"
#include "run/account_battle.h"
#include "run/battle_message.h"
#include "support/account_test.h"
#include "support/allocations.h"

namespace {

using engine::Json;

/// Group "Dash_GroupA" of the starter tables on day 7: Dash_Runs_A (RunStart), Dash_Rooms_A (RoomClear), Dash_Kills_A.
std::string DashInfoJson(int day, int week, std::string_view previousWeek, bool rooms = false) {
    // Doubled braces are literal ones. The text of previousWeek is spliced in right after the
    // weekly object, so it must be empty or begin with a comma. With rooms set, Dash_Rooms_A
    // stands at 5 of 5, otherwise at 0.
    return Format(R"({{"daily":{{"selected_days":{{"{0}":"Dash_GroupA"}},"current_day":{0},"end_timestamp":{3},)"
                  R"("current_progress":{{"Dash_Runs_A":{{"progress":0,"target":2,"uuid":"runs-{0}"}},)"
                  R"("Dash_Rooms_A":{{"progress":{4},"target":5,"uuid":"rooms-{0}"}},)"
                  R"("Dash_Kills_A":{{"progress":0,"target":25,"uuid":"kills-{0}"}}}},)"
                  R"("previous_progress":{{"Dash_Runs_A":{{"progress":2,"target":2,"uuid":"old-runs"}},)"
                  R"("Dash_Kills_A":{{"progress":9,"target":25,"collected":true,"uuid":"old-kills"}},)"
                  R"("Gone":{{"uuid":"gone"}}}}}},)"
                  R"("weekly":{{"target":100,"uuid":"week-{1}","week_num":{1},"end_timestamp":{3}}}{2}}})",
                  day, week, previousWeek, 1'700'003'600, rooms ? 5 : 0);
}

// Holds no points: progress towards the 200 is the held quantity of Cur_DailyDashPrev, which tests
// change with Give.
constexpr const char* PreviousWeek = R"(,"weekly_prev":{"target":200,"uuid":"week-0","week_num":0})";

class AccountDashTest : public AccountTest {
protected:
    void SetUp() override {
        // The purchase cost follows from this row: at a ratio of 2, 140 missing points cost 70
        // Cur_Hard.
        test::LoadAccountTables(
            {{"ExchangeItemData",
              "ID,InItemID,OutItemID,InToOutRatio,MaxInAmount\nHardToDDPrev,Cur_Hard,Cur_DailyDashPrev,2,"}});
        m_Server.SetHandler([this](const ScriptedServer::Request& request) { return Reply(request); });
        LogIn(test::MakeLogin({{"FtTk_DailyDash", 1}, {"Key_Tutorial_Intro", 1}}));
        FeatureManager::Instance();
        GameStateMessage::Route(GameStateMessage::Type::OnStateChangeStart,
                                New<GameStateMessage::StateChange>(GameState::MainMenu, GameState::Login, nullptr));
        Settle();
        // Registered after the Settle above, so messages routed during sign-in are not recorded.
        // The lambda copies the loop's type, as it runs long after the loop has ended.
        for (const auto type : {DashMessage::Type::NewDailyDash, DashMessage::Type::DailyDashMissed}) {
            DashMessage::RegisterAction(type, [this, type](const Ref<DashMessage::DailyData>& data) {
                m_Messages.push_back(
                    Concat(type == DashMessage::Type::NewDailyDash ? "new " : "missed ", data->ChallengeData->ID()));
            });
        }
        DashMessage::RegisterAction(DashMessage::Type::WeeklyDashMissed,
                                    [this](const Ref<DashMessage::WeeklyData>& data) {
                                        m_Messages.push_back("week missed " + data->WeeklyInfo->UUID);
                                    });
        DashMessage::RegisterAction(DashMessage::Type::DashInfoUpdated, [this](const DashMessage::UpdateData& data) {
            m_Messages.push_back(Concat("updated ", int{data.IsNewDay}, " ", int{data.IsNewWeek}));
        });
    }

    ScriptedServer::Reply Reply(const ScriptedServer::Request& request) {
        const Json body = Json::Parse(request.Body);
        const std::string command = body.At("cmd").AsString();
        // Serve replaces m_Info under the same mutex, so a reply contains either the old info or
        // the new one as a whole.
        std::lock_guard lock(m_Mutex);
        // Each refusal uses up one of m_FailInfo: a value of 2 refuses two fetches and answers the
        // third. The flag for updates has no count and refuses until it is cleared.
        if (command == "dash.get_info" && m_FailInfo > 0) {
            --m_FailInfo;
            return {R"({"error":"no","error_code":7})"};
        }
        if (command == "dash.get_info") return {Concat(R"({"payload":{"dash_info":)", m_Info, "}}")};
        if (command == "dash.update" && m_FailUpdate) return {R"({"error":"no","error_code":7})"};
        // The deltas sent are not added to this info, so tests judge an update by its payload and
        // by the delta still pending, not by the progress that comes back.
        if (command == "dash.update") return {Concat(R"({"payload":{"dash_info":)", m_Info, "}}")};
        return {R"({"payload":{"properties":{},"raw_properties":{}}})"};
    }

    static Ref<AccountDash> Dash() { return QuorAccount::Dash(); }
    void Serve(std::string info) {
        std::lock_guard lock(m_Mutex);
        m_Info = std::move(info);
    }
    void Fetch() {
        Dash()->GetInfo();
        Settle();
    }
    // The transaction is signed, so a negative quantity takes items away.
    static void Give(const Inventory& items) {
        AccountMessage::Route(
            AccountMessage::Type::ItemDispenserUsed,
            New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, ItemSourceData::Cheat(), items));
    }
    std::mutex m_Mutex;
    std::string m_Info = DashInfoJson(7, 1, "");
    int m_FailInfo = 0;
    bool m_FailUpdate = false;
    std::vector<std::string> m_Messages;
};

TEST_F(AccountDashTest, TheFirstInfoIsANewDayAndWeekAndTheSameInfoAgainIsNeither) {
    m_Messages.clear();
    Serve(DashInfoJson(8, 2, PreviousWeek));
    Fetch();
    // Unclaimed entries of the day before are missed, claimed ones and rows the tables lack are not; the previous
    // week, at 0 of 200, is missed at once.
    EXPECT_THAT(m_Messages, testing::ElementsAre("missed Dash_Runs_A", "new Dash_Runs_A", "new Dash_Rooms_A",
                                                 "new Dash_Kills_A", "week missed week-0", "updated 1 1"));
    EXPECT_TRUE(Breadcrumb::IsBreadcrumbNew(AccountDash::DailyDashBreadcrumb));
    m_Messages.clear();
    Fetch();
    EXPECT_THAT(m_Messages, testing::ElementsAre("updated 0 0"));
    EXPECT_FALSE(Breadcrumb::IsBreadcrumbNew(AccountDash::DailyDashBreadcrumb));
    EXPECT_EQ(Dash()->GetActiveDailyChallengeCount(), 3);
    // The index counts from zero, so the last of the three challenges is at 2.
    EXPECT_EQ(AccountDash::GetDailyIndex(*DashChallengeDB::Get("Dash_Kills_A")), 2);
}

TEST_F(AccountDashTest, ThePreviousWeekIsForSaleFromTheThresholdUpToItsTarget) {
    // Cost is half of the missing points: (200 - 60) / 2 = 70. Both ends belong to the range on
    // sale: 100 is exactly half of 200, and 200 costs nothing. Beyond the target, at 250, the
    // state falls back to the current week, while the cost stays at 0 instead of turning negative.
    struct Case {
        int Points;
        WeeklyDashState State;
        int Cost;
        bool Marked;
    };
    // A target of 200, the threshold 0.5 and two points for a Cur_Hard.
    const Case cases[] = {
        {60, WeeklyDashState::CurrentInProgress, 70, false},  {100, WeeklyDashState::PreviousAvailable, 50, false},
        {150, WeeklyDashState::PreviousAvailable, 25, false}, {200, WeeklyDashState::PreviousAvailable, 0, true},
        {250, WeeklyDashState::CurrentInProgress, 0, true},
    };
    Serve(DashInfoJson(8, 2, PreviousWeek));
    Fetch();
    for (const Case& test : cases) {
        // Gives the difference to what is held, so the quantity becomes exactly test.Points: going
        // from 60 to 100 gives 40.
        Give({{"Cur_DailyDashPrev", test.Points - AccountDash::GetPreviousWeeklyProgress()}});
        EXPECT_EQ(Dash()->GetWeeklyDashState(), test.State) << test.Points;
        EXPECT_EQ(Dash()->GetPreviousWeeklyPurchaseCost(), test.Cost) << test.Points;
        EXPECT_EQ(Breadcrumb::IsBreadcrumbAvailable(AccountDash::WeeklyDashBreadcrumb), test.Marked) << test.Points;
    }
    // Empties the previous week and brings the current one to 100 of its target of 100. The 250
    // points taken away do not lower the new points read below.
    Give({{"Cur_DailyDashPrev", -250}, {"Cur_DailyDash", 100}});
    EXPECT_EQ(Dash()->GetWeeklyDashState(), WeeklyDashState::CurrentReadyToClaim);
    int32_t points = 0;
    EXPECT_TRUE(Dash()->TryGetNewDashPoints(points));
    EXPECT_EQ(points, 100);
}

TEST_F(AccountDashTest, DeltasWaitOnDiskUntilTheirBatchIsConfirmedAndARepeatKeepsItsID) {
    Fetch();
    const auto kills = AccountPropertyDB::Get("Kills");
    for (int i = 0; i < 3; ++i) {
        AccountMessage::Route(AccountMessage::Type::PropertyUpdated,
                              New<AccountMessage::PropertyUpdate>(kills, 1.0f, nullptr));
    }
    int32_t delta = 0;
    EXPECT_TRUE(Dash()->TryGetDelta(*DashChallengeDB::Get("Dash_Kills_A"), delta));
    EXPECT_EQ(delta, 3);

    m_FailUpdate = true;
    BattleMessage::Route(BattleMessage::Type::BattleComplete, New<AccountBattleState>());
    Settle();
    (void)TakeErrors();
    // The refusal ended the session, as any does; the next one begins.
    StartSession();
    // Three kills make one request, not three, because counting alone sends nothing.
    ASSERT_EQ(Sent("dash.update").size(), 1u);
    const Json first = Sent("dash.update")[0].At("payload");
    EXPECT_EQ(first.At("deltas"), Json::Parse(R"({"Dash_Kills_A":3})"));
    EXPECT_TRUE(Dash()->TryGetDelta(*DashChallengeDB::Get("Dash_Kills_A"), delta));
    EXPECT_EQ(delta, 3);

    // A fourth kill, counted while the batch is still unconfirmed. It must not join the repeat,
    // which has to carry the same 3 under the same ID; once that is confirmed, 4 - 3 = 1 stays
    // pending.
    AccountMessage::Route(AccountMessage::Type::PropertyUpdated,
                          New<AccountMessage::PropertyUpdate>(kills, 1.0f, nullptr));
    m_FailUpdate = false;
    BattleMessage::Route(BattleMessage::Type::BattleComplete, New<AccountBattleState>());
    Settle();
    // The checked access throws if no second update was sent, which fails the test instead of
    // reading past the end.
    const Json again = Sent("dash.update").at(1).At("payload");
    EXPECT_EQ(again.At("batch_id"), first.At("batch_id"));
    EXPECT_EQ(again.At("deltas"), first.At("deltas"));
    // What was counted after the batch stays.
    EXPECT_TRUE(Dash()->TryGetDelta(*DashChallengeDB::Get("Dash_Kills_A"), delta));
    EXPECT_EQ(delta, 1);
}

TEST_F(AccountDashTest, WhatTheHubCountsWaitsForTheBattleAndItsUpdatesAllocateNothingMeanwhile) {
    Fetch();
    const auto kills = AccountPropertyDB::Get("Kills");
    const auto countKill = [&kills] {
        AccountMessage::Route(AccountMessage::Type::PropertyUpdated,
                              New<AccountMessage::PropertyUpdate>(kills, 1.0f, nullptr));
    };
    // The counter lives only inside this call, so it sees the allocations of the five updates and
    // none of the messages routed around them.
    const auto updateAllocations = [] {
        const AllocationCounter counter;
        for (int i = 0; i < 5; ++i) Dash()->OnUpdate(1);
        return counter.Count();
    };
    // Counted, and once confirmed, so that the map of pending deltas has held an entry.
    countKill();
    BattleMessage::Route(BattleMessage::Type::BattleComplete, New<AccountBattleState>());
    Settle();
    ASSERT_EQ(Sent("dash.update").size(), 1u);
    EXPECT_TRUE(Dash()->IsProgressSettled());
    EXPECT_EQ(updateAllocations(), 0u);

    // A count in the hub is not owed before the next battle.
    countKill();
    EXPECT_EQ(updateAllocations(), 0u);
    Settle();
    EXPECT_EQ(Sent("dash.update").size(), 1u);
    // Settled means that no batch is owed to the server, not that nothing is pending: the kill
    // just counted still waits for its battle.
    EXPECT_TRUE(Dash()->IsProgressSettled());

    // A failed update is owed until it is confirmed, and goes again from the hub under its own ID.
    m_FailUpdate = true;
    BattleMessage::Route(BattleMessage::Type::BattleComplete, New<AccountBattleState>());
    Settle();
    (void)TakeErrors();
    EXPECT_FALSE(Dash()->IsProgressSettled());
    m_FailUpdate = false;
    StartSession();
    // No battle is routed here, so the repeat has to come from the steps themselves, within the
    // limit of 5.
    ASSERT_TRUE(StepUntil([] { return Dash()->IsProgressSettled(); }, 5));
    // These are the confirmed update, the refused one and its repeat; the last two share an ID.
    ASSERT_EQ(Sent("dash.update").size(), 3u);
    EXPECT_EQ(Sent("dash.update")[2].At("payload").At("batch_id"), Sent("dash.update")[1].At("payload").At("batch_id"));
}

TEST_F(AccountDashTest, AFailedFetchIsTriedAgainAfterAWaitThatGrows) {
    // The first refusal meets the Fetch, the second the retry within the next 2.5 seconds, and the
    // retry after that is answered.
    m_FailInfo = 2;
    Fetch();
    // Signing in may already have fetched, so later counts are compared with this one.
    const size_t first = Sent("dash.get_info").size();
    (void)TakeErrors();
    StartSession();
    EXPECT_FALSE(Dash()->HasInfo());
    StepFor(2.5f);
    Settle();
    (void)TakeErrors();
    StartSession();
    EXPECT_FALSE(Dash()->HasInfo());
    // Exactly one retry fits into the first wait; a tighter loop would have used up both refusals
    // and loaded the info already.
    EXPECT_EQ(Sent("dash.get_info").size(), first + 1);
    StepFor(4.5f);
    Settle();
    EXPECT_TRUE(Dash()->HasInfo());
}

} // namespace
