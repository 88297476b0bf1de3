/*
 * Drives the dash commands of a local backend through a client and checks the replies: refusals by
 * part of their error text, payments by the item deltas and the dash_info returned with them. The
 * fixture makes an account that holds the dash token. The weekly tests set other starting items
 * with Later and then make an account of their own, because those items take effect when an
 * account is created. Moving the clock and asking dash.get_info again brings an account into
 * another day or week.
 */
#include "engine/base/format.h"
#include "support/engine_test.h"
#include "support/local_backend.h"
#include "support/tables.h"

namespace {

using engine::Json;

// The starter dash: groups of three challenges paying 20 or 30 "Cur_DailyDash", a week of 100 points, the chest
// "Dash_WeeklyChest" (50 Cur_Hard, 1000 Cur_Soft, 1 Cur_ChestKey); a Cur_Hard buys 0.5 previous-week points.
class DashCommandTest : public EngineTest {
protected:
    DashCommandTest() {
        test::LoadStarterTables();
        m_Player.emplace(m_Backend.emplace());
        // Comes before Create, so that the account starts with FtTk_DailyDash; without that token
        // the server refuses a claim.
        Later(0);
        m_Player->Create();
    }

    Json Send(std::string_view command, Json payload = Json::Object()) {
        return m_Player->Send(command, std::move(payload));
    }
    Json Info() { return Send("dash.get_info").At("payload").At("dash_info"); }
    /// The first challenge of today, and its target.
    std::pair<std::string, int64_t> First() {
        // A copy, since the reference taken from it below must outlive the reply that Info()
        // returns.
        const Json progress = Info().At("daily").At("current_progress");
        const auto& [id, record] = progress.Members().front();
        return {id, record.At("target").AsInt64()};
    }
    // The server remembers the batch id: a delta sent again under the same id leaves the progress
    // alone, so a new delta needs a new id.
    Json Update(const std::string& id, int64_t delta, std::string_view batch) {
        return Send("dash.update",
                    Json::Object({{"deltas", Json::Object({{id, delta}})}, {"batch_id", std::string(batch)}}));
    }
    // The offset counts from the real time, not from the last call: Later(86400) twice is still
    // one day ahead. The items are spliced in as raw JSON and become the starting items of
    // accounts made afterwards.
    void Later(int64_t seconds, std::string_view items = R"({"FtTk_DailyDash":1})") {
        m_Backend->Control(Concat(R"({"clockOffset":)", seconds, R"(,"newAccountItems":)", items, "}"));
    }
    int64_t Held(std::string_view item) {
        const Json items = m_Player->Items();
        const Json* count = items.Find(item);
        return count ? count->AsInt64() : 0;
    }
    static std::string Error(const Json& reply) { return reply.At("error").AsString(); }

    std::optional<LocalBackend> m_Backend;
    std::optional<BackendClient> m_Player;
};

TEST_F(DashCommandTest, ProgressIsClampedToItsTargetEachBatchCountsOnceAndAClaimPaysOnce) {
    const Json info = Info();
    const std::string day = std::to_string(info.At("daily").At("current_day").AsInt64());
    EXPECT_TRUE(info.At("daily").At("selected_days").Find(day));
    EXPECT_EQ(info.At("weekly").At("target").AsInt64(), 100);
    EXPECT_FALSE(info.Find("weekly_prev"));

    const auto [id, target] = First();
    EXPECT_THAT(Error(Send("dash.claim_daily", Json::Object({{"challenge_id", id}}))),
                testing::HasSubstr("is not complete"));
    Update(id, 1, "batch-1");
    const Json again = Update(id, 1, "batch-1");
    EXPECT_EQ(again.At("payload").At("dash_info").At("daily").At("current_progress").At(id).At("progress").AsInt64(),
              1);
    // Never above the target, never lowered.
    Update(id, target + 50, "batch-2");
    // A fresh batch id, so what is ignored here is the negative delta and not a repeated batch.
    const Json lower = Update(id, -5, "batch-3");
    EXPECT_EQ(lower.At("payload").At("dash_info").At("daily").At("current_progress").At(id).At("progress").AsInt64(),
              target);

    const Json claim = Send("dash.claim_daily", Json::Object({{"challenge_id", id}})).At("payload");
    EXPECT_GT(claim.At("rewards").At("items").At("Cur_DailyDash").AsInt64(), 0);
    EXPECT_TRUE(claim.At("dash_info").At("daily").At("current_progress").At(id).At("collected").AsBool());
    EXPECT_THAT(Error(Send("dash.claim_daily", Json::Object({{"challenge_id", id}}))),
                testing::HasSubstr("was claimed"));
    EXPECT_THAT(Error(Send("dash.claim_daily", Json::Object({{"challenge_id", "Nope"}}))),
                testing::HasSubstr("is not one of today's"));
    // The one paid claim gave at most 30 of the 100 points.
    EXPECT_THAT(Error(Send("dash.claim_weekly")), testing::HasSubstr("The week's target is not reached"));
}

TEST_F(DashCommandTest, ADayWithALoginChallengeBeginsWithItsLoginCounted) {
    // The days' groups are drawn by the account and the day: some day of the first two weeks draws the one with
    // "Log in today".
    for (int64_t day = 0; day < 14; ++day) {
        Later(day * 86400);
        const Json progress = Info().At("daily").At("current_progress");
        const Json* login = progress.Find("Dash_Login_B");
        if (!login) continue;
        EXPECT_EQ(login->At("progress").AsInt64(), 1);
        EXPECT_EQ(login->At("target").AsInt64(), 1);
        for (const auto& [id, record] : progress.Members()) {
            if (id != "Dash_Login_B") EXPECT_EQ(record.At("progress").AsInt64(), 0) << id;
        }
        // The server's own count of 1 out of 1 completes it; no dash.update was sent.
        const Json claim = Send("dash.claim_daily", Json::Object({{"challenge_id", "Dash_Login_B"}})).At("payload");
        EXPECT_EQ(claim.At("rewards").At("items").At("Cur_DailyDash").AsInt64(), 20);
        return;
    }
    // Reached when no day matched, so that the test cannot pass without having checked a claim.
    FAIL() << "no day of two weeks drew the login challenge";
}

TEST_F(DashCommandTest, TheWeeksChestNeedsItsPointsAndTheTokenAndIsPaidOnce) {
    // 100 points from the start meet the week's target of 100 with no challenge claimed.
    Later(0, R"({"FtTk_DailyDash":1,"Cur_DailyDash":100})");
    BackendClient other(*m_Backend);
    other.Create();
    other.Send("dash.get_info");
    const Json chest = other.Send("dash.claim_weekly").At("payload");
    EXPECT_EQ(chest.At("rewards").At("items").At("Cur_Hard").AsInt64(), 50);
    EXPECT_TRUE(chest.At("dash_info").At("weekly").At("collected").AsBool());
    EXPECT_THAT(Error(other.Send("dash.claim_weekly")), testing::HasSubstr("The week's chest was claimed"));

    // An empty set in place of the default leaves out the token. The stranger has no points
    // either, yet the refusal names the closed dash and not the missed target.
    Later(0, "{}");
    BackendClient stranger(*m_Backend);
    stranger.Create();
    EXPECT_THAT(Error(stranger.Send("dash.claim_weekly")), testing::HasSubstr("The dash is not open to this account"));
}

TEST_F(DashCommandTest, ANewWeekMovesThePointsAndThePreviousWeekIsSoldAtTheServersPrice) {
    Later(0, R"({"FtTk_DailyDash":1,"Cur_DailyDash":80})");
    BackendClient player(*m_Backend);
    player.Create();
    player.Send("dash.get_info");
    // Seven days land in the following week whatever weekday the test runs on. The player keeps
    // its 80 points, as the new items are for accounts made later.
    Later(7 * 86400, R"({"FtTk_DailyDash":1})");
    const Json moved = player.Send("dash.get_info").At("payload");
    EXPECT_EQ(moved.At("rewards").At("items"), Json::Parse(R"({"Cur_DailyDash":-80,"Cur_DailyDashPrev":80})"));
    EXPECT_EQ(moved.At("dash_info").At("weekly_prev").At("progress").AsInt64(), 80);

    // 20 points missing at 0.5 a gem: 40 Cur_Hard.
    const auto buy = [&](bool hard) {
        return player.Send("dash.purchase_previous_week", Json::Object({{"use_hard_cur", hard}}));
    };
    // Without use_hard_cur nothing is bought and the refusal quotes the price, so the purchase
    // below still goes through.
    EXPECT_THAT(Error(buy(false)), testing::HasSubstr("costs 40 Cur_Hard"));
    const Json bought = buy(true).At("payload");
    EXPECT_EQ(bought.At("rewards").At("items").At("Cur_DailyDashPrev").AsInt64(), -80);
    // Chest and price are netted in one entry: 50 paid out, 40 taken, 10 left.
    EXPECT_EQ(bought.At("rewards").At("items").At("Cur_Hard").AsInt64(), 50 - 40);
    EXPECT_TRUE(bought.At("dash_info").At("weekly_prev").At("collected").AsBool());
    EXPECT_THAT(Error(buy(true)), testing::HasSubstr("The previous week's chest was claimed"));
    EXPECT_THAT(Error(player.Send("dash.clear_previous_week")),
                testing::HasSubstr("The previous week's chest was claimed"));
}

TEST_F(DashCommandTest, AWeekBelowTheThresholdIsNotSoldAndClearingItTakesItsPoints) {
    Later(0, R"({"FtTk_DailyDash":1,"Cur_DailyDash":30})");
    BackendClient player(*m_Backend);
    player.Create();
    player.Send("dash.get_info");
    Later(7 * 86400, R"({"FtTk_DailyDash":1})");
    player.Send("dash.get_info");
    // 70 points are missing here. The threshold lies above 30 and no higher than 80, the amount
    // that the test before this one could buy out.
    EXPECT_THAT(Error(player.Send("dash.purchase_previous_week", Json::Object({{"use_hard_cur", true}}))),
                testing::HasSubstr("too far from its target"));
    const Json cleared = player.Send("dash.clear_previous_week").At("payload");
    EXPECT_EQ(cleared.At("rewards").At("items"), Json::Parse(R"({"Cur_DailyDashPrev":-30})"));
    // Clearing drops the record, whereas a bought week stays with collected set; hence the
    // different refusal when it is cleared again.
    EXPECT_FALSE(cleared.At("dash_info").Find("weekly_prev"));
    EXPECT_THAT(Error(player.Send("dash.clear_previous_week")), testing::HasSubstr("There is no previous dash week"));
}

} // namespace
