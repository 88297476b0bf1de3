/*
 * Checks the workshop, whose cycles produce items as the server's clock runs, by asking for its
 * state, moving the clock and claiming what waits. Access depends on a token that new accounts are
 * given through the backend's control settings, so these must be set before an account is created.
 * The development commands that set the cycle and the reward are tried on the default backend and
 * on a plain one, which must refuse them.
 */
#include "support/engine_test.h"
#include "support/local_backend.h"
#include "support/tables.h"

namespace {

using engine::Json;

// The starter workshop: level 1 lasts 600 s; cycle 1 is "Online" (0.5), so 300 s, and cycle 2 likewise. Set 1 makes
// Material_Iron.
class WorkshopCommandTest : public EngineTest {
protected:
    WorkshopCommandTest() {
        test::LoadStarterTables();
        m_Player.emplace(m_Backend.emplace());
        // This has to come before Create: the setting gives the token to accounts as they are
        // made.
        m_Backend->Control(R"({"newAccountItems": {"FtTk_Workshop": 1}})");
        m_Player->Create();
    }

    Json Info() { return m_Player->Send("workshop.get_info").At("payload").At("workshop_info"); }
    int64_t Held(std::string_view item) {
        const Json items = m_Player->Items();
        const Json* count = items.Find(item);
        return count ? count->AsInt64() : 0;
    }

    std::optional<LocalBackend> m_Backend;
    std::optional<BackendClient> m_Player;
};

TEST_F(WorkshopCommandTest, CyclesRunOnTheServersClockAndEachEndAddsItsItem) {
    const Json first = Info();
    EXPECT_EQ(first.At("current_cycle").AsInt64(), 1);
    EXPECT_EQ(first.At("reward_id").AsString(), "Iron");
    EXPECT_EQ(first.At("next_item_id").AsString(), "Material_Iron");
    EXPECT_EQ(first.At("status_list"), Json::Parse(R"({"0":"Online"})"));
    EXPECT_EQ(first.At("current_item_ids"), Json::Object());
    // Kept from the first reply as the base for the later end time, so the check does not depend
    // on the moment the test began.
    const int64_t end = first.At("next_item_ts").AsInt64();

    // Two cycles of 300 s have ended; the third has "Online" and "Tired": 1.5 x 0.5 x 600.
    m_Backend->Control(R"({"newAccountItems": {"FtTk_Workshop": 1}, "clockOffset": 700})");
    const Json later = Info();
    EXPECT_EQ(later.At("current_cycle").AsInt64(), 3);
    EXPECT_EQ(later.At("current_item_ids"), Json::Parse(R"({"Material_Iron":2})"));
    // The second cycle ends 300 s after the first and the third another 450 s later. In seconds
    // from the start, the third runs from 600 to 1050, and the clock stands near 700.
    EXPECT_EQ(later.At("next_item_ts").AsInt64(), end + 300 + 450);
    EXPECT_EQ(later.At("status_list"), Json::Parse(R"({"0":"Online","1":"Tired"})"));
}

TEST_F(WorkshopCommandTest, AClaimTakesWhatWaitsOnceAndASecondGivesNothing) {
    const int64_t iron = Held("Material_Iron");
    // Asked before the clock moves, so that the first cycle is already running. 400 s later that
    // cycle of 300 s has ended, and the second, which lasts until 600, has not: one iron waits.
    Info();
    m_Backend->Control(R"({"newAccountItems": {"FtTk_Workshop": 1}, "clockOffset": 400})");
    const Json claim = m_Player->Send("workshop.claim").At("payload");
    EXPECT_EQ(claim.At("rewards"), Json::Parse(R"({"items":{"Material_Iron":1}})"));
    EXPECT_EQ(claim.At("workshop_info").At("current_item_ids"), Json::Object());
    EXPECT_EQ(Held("Material_Iron"), iron + 1);

    // The clock has not moved, so nothing new can have been made. The claim still succeeds, with
    // an empty list of rewards.
    const Json again = m_Player->Send("workshop.claim").At("payload");
    EXPECT_EQ(again.At("rewards"), Json::Parse(R"({"items":{}})"));
    EXPECT_EQ(Held("Material_Iron"), iron + 1);
}

TEST_F(WorkshopCommandTest, AClaimIsRefusedWithoutTheWorkshopsTokenAndTheOddsShareTheRewards) {
    // New accounts no longer receive the token after this. The settings are replaced as a whole,
    // which is why the other tests repeat newAccountItems when they set the clock.
    m_Backend->Control("{}");
    BackendClient stranger(*m_Backend);
    stranger.Create();
    EXPECT_THAT(stranger.Send("workshop.claim").At("error").AsString(),
                testing::HasSubstr("The workshop is not open to this account"));
    // The odds are percentages given as strings, and they can be read without the token.
    EXPECT_EQ(stranger.Send("workshop.get_probability").At("payload"),
              Json::Parse(R"({"workshop_probability":{"Iron":"50","Moonstone":"50"}})"));
}

TEST_F(WorkshopCommandTest, DevelopmentCommandsSetTheCycleAndTheRewardOnlyOnADevelopmentServer) {
    const Json cycle = m_Player->Send("dev.set_workshop_cycle", Json::Object({{"cycle", 7}})).At("payload");
    EXPECT_EQ(cycle.At("workshop_info").At("current_cycle").AsInt64(), 7);
    EXPECT_EQ(cycle.At("workshop_info").At("reward_id").AsString(), "Moonstone");
    const Json reward =
        m_Player->Send("dev.set_workshop_reward", Json::Object({{"reward_id", "Iron"}, {"reward_amount", 3}}));
    // The command takes the reward's id, "Iron", while the waiting items are listed by the item it
    // makes, "Material_Iron".
    EXPECT_EQ(reward.At("payload").At("workshop_info").At("current_item_ids"), Json::Parse(R"({"Material_Iron":3})"));
    const struct {
        const char* Name;
        const char* Payload;
        const char* Error;
    } refusals[] = {
        {"dev.set_workshop_cycle", R"({"cycle":0})", "There is no workshop cycle 0"},
        {"dev.set_workshop_reward", R"({"reward_id":"Nope","reward_amount":1})", "Nope"},
        {"dev.set_workshop_reward", R"({"reward_id":"Iron","reward_amount":0})", "A workshop reward of 0"},
    };
    for (const auto& refusal : refusals) {
        // An error ends the session, so each goes in a session of its own.
        m_Player->Login();
        const Json reply = m_Player->Send(refusal.Name, Json::Parse(refusal.Payload));
        ASSERT_TRUE(reply.Find("error")) << refusal.Payload;
        EXPECT_THAT(reply.At("error").AsString(), testing::HasSubstr(refusal.Error));
    }

    LocalBackend plain(LocalBackend::Mode::Plain);
    BackendClient player(plain);
    player.Create();
    // The cycle is a valid one, so the refusal comes from the kind of server and not from the
    // value.
    EXPECT_TRUE(player.Send("dev.set_workshop_cycle", Json::Object({{"cycle", 2}})).Find("error"));
}

} // namespace
