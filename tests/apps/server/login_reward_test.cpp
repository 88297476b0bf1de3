/*
 * Checks the login calendar through the server's commands, with the server's clock moved instead
 * of waiting. Progress is the number of days earned and last_rewarded the last one paid, so a
 * claim is possible while progress is ahead. The tests cover earning and claiming days, the extra
 * claim for an ad, and the development commands that move the calendar.
 */
#include "engine/base/format.h"
#include "support/engine_test.h"
#include "support/local_backend.h"
#include "support/tables.h"

namespace {

using engine::Json;

// The starter calendar "7DaysCalendar" has no end; day 1 gives 500 Cur_Soft, day 2 10 Cur_Energy and offers an ad.
class LoginRewardCommandTest : public EngineTest {
protected:
    LoginRewardCommandTest() {
        test::LoadStarterTables();
        m_Player.emplace(m_Backend.emplace());
        m_Player->Create();
    }

    Json Send(std::string_view command) { return m_Player->Send(command); }
    Json Info(std::string_view command = "login_reward.get_info") {
        return Send(command).At("payload").At("login_reward_info");
    }
    // The offset is in seconds, so one day is 86400.
    void DaysLater(int days) { m_Backend->Control(Concat(R"({"clockOffset":)", days * 86400, "}")); }

    std::optional<LocalBackend> m_Backend;
    std::optional<BackendClient> m_Player;
};

TEST_F(LoginRewardCommandTest, EachLoginDayEarnsOneDayAndAClaimPaysTheNextOnce) {
    const Json first = Info();
    EXPECT_EQ(first.At("calendar_id").AsString(), "7DaysCalendar");
    EXPECT_EQ(first.At("progress").AsInt64(), 1);
    EXPECT_EQ(first.At("last_rewarded").AsInt64(), 0);
    EXPECT_EQ(first.At("total_month_reward").AsInt64(), 7);
    EXPECT_EQ(first.At("end_ts").AsInt64(), 0);
    // Asking again on the same day must not earn another day.
    EXPECT_EQ(Info().At("progress").AsInt64(), 1);

    const Json claim = Send("login_reward.claim").At("payload");
    EXPECT_EQ(claim.At("rewards"), Json::Parse(R"({"items":{"Cur_Soft":500}})"));
    EXPECT_EQ(claim.At("login_reward_info").At("last_rewarded").AsInt64(), 1);
    EXPECT_THAT(Send("login_reward.claim").At("error").AsString(),
                testing::HasSubstr("No login reward is earned that is not claimed"));

    DaysLater(1);
    EXPECT_EQ(Info().At("progress").AsInt64(), 2);
    EXPECT_EQ(Info().At("progress").AsInt64(), 2);
    // Progress counts days on which the account showed up, not days gone by: a jump of several
    // days takes it from 2 to 3.
    DaysLater(5);
    EXPECT_EQ(Info().At("progress").AsInt64(), 3);
}

TEST_F(LoginRewardCommandTest, OnlyADayThatOffersAnAdIsClaimedOnceMoreAndOnlyOnce) {
    Info();
    Send("login_reward.claim");
    EXPECT_THAT(Send("login_reward.claim_ad").At("error").AsString(),
                testing::HasSubstr("No login reward waits to be claimed for an ad"));
    DaysLater(1);
    // Nothing asks for the info after the clock moves, so the claim itself must earn day 2 before
    // paying it.
    EXPECT_EQ(Send("login_reward.claim").At("payload").At("rewards"), Json::Parse(R"({"items":{"Cur_Energy":10}})"));
    // The ad pays the day's reward a second time, and the next attempt finds nothing waiting.
    EXPECT_EQ(Send("login_reward.claim_ad").At("payload").At("rewards"), Json::Parse(R"({"items":{"Cur_Energy":10}})"));
    EXPECT_THAT(Send("login_reward.claim_ad").At("error").AsString(),
                testing::HasSubstr("No login reward waits to be claimed for an ad"));
}

TEST_F(LoginRewardCommandTest, DevelopmentCommandsMoveTheCalendar) {
    // The account's first day counts as well: 1 + 3 gives 4.
    EXPECT_EQ(m_Player->Send("dev.login_reward_progress", Json::Object({{"days", 3}}))
                  .At("payload")
                  .At("login_reward_info")
                  .At("progress")
                  .AsInt64(),
              4);
    // A negative number of days starts the calendar over: the 4 days reached move to
    // prev_month_progress, and progress begins again at 1.
    const Json next =
        m_Player->Send("dev.login_reward_progress", Json::Object({{"days", -1}})).At("payload").At("login_reward_info");
    EXPECT_EQ(next.At("prev_month_progress").AsInt64(), 4);
    EXPECT_EQ(next.At("progress").AsInt64(), 1);
    const Json set =
        m_Player
            ->Send("dev.set_login_reward_calendar", Json::Object({{"calendar_id", "7DaysCalendar"}, {"start_day", 5}}))
            .At("payload")
            .At("login_reward_info");
    // Days up to start_day count as paid, and today earns the one after it, so 5 gives a progress
    // of 6 with one day left to claim.
    EXPECT_EQ(set.At("last_rewarded").AsInt64(), 5);
    EXPECT_EQ(set.At("progress").AsInt64(), 6);
    // Removing the record makes the account start afresh, with today as its first day.
    EXPECT_EQ(m_Player->Send("dev.remove_login_reward", Json::Object({{"start_day", 0}}))
                  .At("payload")
                  .At("login_reward_info")
                  .At("progress")
                  .AsInt64(),
              1);
}

} // namespace
