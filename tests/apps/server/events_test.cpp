#include <gmock/gmock.h>

#include "engine/base/date_time.h"
#include "support/engine_test.h"
#include "support/local_backend.h"
#include "support/tables.h"

// The starter events: "Cheat_Harvest" (the cheat pages' row) and "Harvest_Veteran" (which starts 30 days after the
// account was made) carry the generator EvGen_Energy (5 "Cur_EvEnergy01" at Main, then 1 each 600 s up to 10), the
// challenges EvCh_Harvest (EvC_Harvest_Rooms, target 10, open at once, paying 30 "Cur_EvCoins01"; EvC_Harvest_Foes,
// target 50, open after a day) and the shop EvEx_Harvest (two refreshed sets a day apart; its coins are not shared).
// "Harvest_Ldn" and "Harvest_Van" are dated rows written in London and Vancouver time across 2021's clock changes.
namespace {

using engine::Json;
using testing::HasSubstr;

constexpr int64_t Day = 86400;

class EventCommandTest : public EngineTest {
protected:
    EventCommandTest() {
        test::LoadStarterTables();
        m_Player.emplace(m_Backend.emplace());
        m_Player->Create();
    }

    Json Send(std::string_view name, Json payload = Json::Object()) { return m_Player->Send(name, std::move(payload)); }
    Json Events() { return Send("event.get_state").At("payload").At("events"); }
    /// Schedules the cheat event with its four moments this many seconds from now.
    Json Schedule(int64_t pre, int64_t start, int64_t end, int64_t post) {
        return Send("dev.cheat_add_event", Json::Object({{"event_id", "Cheat_Harvest"},
                                                         {"pre_date", pre},
                                                         {"sdt", start},
                                                         {"edt", end},
                                                         {"post_date", post}}))
            .At("payload");
    }
    Json Component(std::string_view command, std::string_view component, Json payload = Json::Object()) {
        payload.Set("event_id", "Cheat_Harvest");
        payload.Set("component_id", std::string(component));
        return Send(command, std::move(payload));
    }
    Json Progress(const std::string& progress) {
        Component("event.challenge_update", "EvCh_Harvest",
                  Json::Object({{"current_progress", Json::Parse(progress)}}));
        return Events().At("Cheat_Harvest").At("components").At("EvCh_Harvest").At("state_json").At("current_progress");
    }
    Json Claim(std::string_view challenge) {
        return Component("event.challenge_claim", "EvCh_Harvest",
                         Json::Object({{"challenge_id", std::string(challenge)}}));
    }
    Json Exchange(std::string_view exchange) {
        return Component("event.exchange", "EvEx_Harvest", Json::Object({{"exchange_id", std::string(exchange)}}));
    }
    void SetClock(int64_t offset) const { m_Backend->Control(Json::Object({{"clockOffset", offset}}).Dump()); }
    /// The offset that puts the server's clock at that moment.
    /// The backend reads the system clock itself.
    static int64_t OffsetTo(const DateTime& moment) {
        return moment.ToUnixSeconds() - DateTime(std::chrono::system_clock::now()).ToUnixSeconds();
    }

    std::optional<LocalBackend> m_Backend;
    std::optional<BackendClient> m_Player;
};

TEST_F(EventCommandTest, EachMomentBelongsToTheLaterPhase) {
    const struct {
        int64_t Pre, Start, End, Post;
        const char* State;
    } cases[] = {
        {1, 10, 20, 30, ""},
        {0, 10, 20, 30, "pre phase"},
        {-10, 0, 20, 30, "main phase"},
        {-20, -10, 0, 30, "post phase"},
        {-30, -20, -10, 0, "ends"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.State);
        const Json event = Schedule(c.Pre, c.Start, c.End, c.Post).At("events").At("Cheat_Harvest");
        EXPECT_EQ(event.At("state").AsString(), c.State);
        EXPECT_EQ(event.At("start_ts").AsInt64() - event.At("pre_ts").AsInt64(), c.Start - c.Pre);
    }
    EXPECT_EQ(Schedule(0, 10, 20, 30).At("message").AsString(), "event has been successfully scheduled");
}

TEST_F(EventCommandTest, LondonAndVancouverRowsKeepTheirLocalTimesAcrossTheClockChanges) {
    // London: Main from 27 March 10:00 GMT to 29 March 10:00 BST, across the change of 28 March.
    SetClock(OffsetTo({2021, 3, 29, 8, 59, 30}));
    Json london = Events().At("Harvest_Ldn");
    EXPECT_EQ(london.At("start_ts").AsInt64(), DateTime(2021, 3, 27, 10).ToUnixSeconds());
    EXPECT_EQ(london.At("end_ts").AsInt64(), DateTime(2021, 3, 29, 9).ToUnixSeconds());
    EXPECT_EQ(london.At("state").AsString(), "main phase");
    SetClock(OffsetTo({2021, 3, 29, 9, 0, 30}));
    EXPECT_EQ(Events().At("Harvest_Ldn").At("state").AsString(), "post phase");

    // Vancouver: Main from 6 November 10:00 PDT to 8 November 10:00 PST, across the change of 7 November.
    SetClock(OffsetTo({2021, 11, 8, 17, 30}));
    const Json vancouver = Events().At("Harvest_Van");
    EXPECT_EQ(vancouver.At("start_ts").AsInt64(), DateTime(2021, 11, 6, 17).ToUnixSeconds());
    EXPECT_EQ(vancouver.At("end_ts").AsInt64(), DateTime(2021, 11, 8, 18).ToUnixSeconds());
    EXPECT_EQ(vancouver.At("state").AsString(), "main phase");
    SetClock(OffsetTo({2021, 11, 8, 18, 0, 30}));
    EXPECT_EQ(Events().At("Harvest_Van").At("state").AsString(), "post phase");
}

TEST_F(EventCommandTest, APersonalEventStartsWhenItsTriggerHoldsAndRunsOnce) {
    EXPECT_EQ(Events().Find("Harvest_Veteran"), nullptr);
    SetClock(31 * Day);
    const Json event = Events().At("Harvest_Veteran");
    EXPECT_EQ(event.At("state").AsString(), "pre phase");
    EXPECT_EQ(event.At("start_ts").AsInt64() - event.At("pre_ts").AsInt64(), 3600);
    EXPECT_EQ(event.At("end_ts").AsInt64() - event.At("start_ts").AsInt64(), 3 * Day);
    // The harvest set (generator, challenges, exchanges, milestone, piggy bank, store offer, the fields' zone control,
    // the menus of the bank, the challenges, the milestone and the shop) and the required keys.
    EXPECT_EQ(event.At("components").Size(), 12u);
    // Once it has run, it does not start again.
    SetClock(40 * Day);
    EXPECT_EQ(Events().At("Harvest_Veteran").At("state").AsString(), "ends");
    SetClock(50 * Day);
    EXPECT_EQ(Events().Find("Harvest_Veteran"), nullptr);
}

TEST_F(EventCommandTest, ProgressIsClampedToItsTargetAndNeverLowered) {
    Schedule(-10, 0, Day * 3, Day * 4);
    EXPECT_EQ(Progress(R"({"EvC_Harvest_Rooms":4})").At("EvC_Harvest_Rooms").AsInt64(), 4);
    EXPECT_EQ(Progress(R"({"EvC_Harvest_Rooms":15,"EvC_Harvest_Foes":7})"),
              Json::Parse(R"({"EvC_Harvest_Rooms":10,"EvC_Harvest_Foes":7})"));
    EXPECT_EQ(Progress(R"({"EvC_Harvest_Rooms":2,"Nobody":3})"),
              Json::Parse(R"({"EvC_Harvest_Rooms":10,"EvC_Harvest_Foes":7})"));
}

TEST_F(EventCommandTest, AClaimIsRefusedUntilCompleteAndOpenAndPaysOnce) {
    Schedule(-10, 0, Day * 3, Day * 4);
    EXPECT_THAT(Claim("EvC_Harvest_Rooms").At("error").AsString(), HasSubstr("is not complete"));
    m_Player->Login();
    Progress(R"({"EvC_Harvest_Rooms":10,"EvC_Harvest_Foes":50})");
    // Complete, but its schedule opens only a day after the start.
    EXPECT_THAT(Claim("EvC_Harvest_Foes").At("error").AsString(), HasSubstr("is not open"));
    m_Player->Login();
    EXPECT_EQ(Claim("EvC_Harvest_Rooms").At("payload"), Json::Parse(R"({"rewards":{"items":{"Cur_EvCoins01":30}}})"));
    EXPECT_THAT(Claim("EvC_Harvest_Rooms").At("error").AsString(), HasSubstr("is claimed already"));
    m_Player->Login();
    EXPECT_EQ(m_Player->Held("Cur_EvCoins01"), 30);
    // After its end, nothing of the event is claimed.
    Schedule(-40, -30, -20, -10);
    EXPECT_THAT(Claim("EvC_Harvest_Rooms").At("error").AsString(), HasSubstr("is not in its Main or Post phase"));
}

TEST_F(EventCommandTest, AnExchangeKeepsToItsLimitUntilTheShelvesRefresh) {
    Schedule(-10, 0, Day * 3, Day * 4);
    Progress(R"({"EvC_Harvest_Rooms":10})");
    Claim("EvC_Harvest_Rooms");
    const std::string first = "EventExchange_Daily_EvExR_Harvest_1_0";
    const Json bought = Exchange(first).At("payload");
    // The generated dispenser pays the exchange's 10 points with its reward.
    EXPECT_EQ(bought.At("rewards"),
              Json::Parse(R"({"items":{"Cur_EvCoins01":-10,"Cur_Soft":200,"EvPts_Harvest":10}})"));
    EXPECT_EQ(bought.At("exchange_update").At("purchase_counts"), Json::Parse(R"({")" + first + R"(":1})"));
    const int64_t refresh = bought.At("exchange_update").At("refresh_ts").AsInt64();
    EXPECT_EQ(Exchange(first).Find("error"), nullptr);
    EXPECT_THAT(Exchange(first).At("error").AsString(), HasSubstr("has reached its limit of 2"));
    m_Player->Login();
    EXPECT_EQ(m_Player->Held("EvPts_Harvest"), 20);
    EXPECT_EQ(m_Player->Held("Cur_EvCoins01"), 10);
    // Neither the reference row, which counts apart, nor the dispenser on its own sells past the limit.
    EXPECT_THAT(Exchange("EvE_Gold_1").At("error").AsString(), HasSubstr("is not on the shelves"));
    m_Player->Login();
    EXPECT_THAT(Send("item.use_dispenser",
                     Json::Object({{"dispenser_id", "EventExchangeDispencer_EvExR_Harvest_1_EvE_Gold_1"}}))
                    .At("error")
                    .AsString(),
                HasSubstr("pays only through its event's exchange"));
    m_Player->Login();
    EXPECT_EQ(m_Player->Held("EvPts_Harvest"), 20);

    // A day later the second refreshed set is on the shelves, and the counts start again.
    SetClock(Day);
    m_Player->Login();
    EXPECT_THAT(Exchange(first).At("error").AsString(), HasSubstr("is not on the shelves"));
    m_Player->Login();
    const Json shop = Events().At("Cheat_Harvest").At("components").At("EvEx_Harvest").At("state_json");
    EXPECT_EQ(shop.At("purchase_counts"), Json::Object());
    EXPECT_EQ(shop.At("refresh_ts").AsInt64(), refresh + Day);
    EXPECT_EQ(Exchange("EventExchange_Daily_EvExR_Harvest_2_0").Find("error"), nullptr);
}

TEST_F(EventCommandTest, AnExchangesReferenceDispenserSellsNothingOnItsOwn) {
    // The claim's 30 coins would pay three of EvEx_Harvest_Gold (10 coins for 200 gold), which its exchanges sell
    // twice a refresh, with their points, while the event runs.
    Schedule(-10, 0, Day * 3, Day * 4);
    Progress(R"({"EvC_Harvest_Rooms":10})");
    Claim("EvC_Harvest_Rooms");
    m_Player->Login();
    const int64_t gold = m_Player->Held("Cur_Soft");
    const auto use = [&](const char* dispenser) {
        const Json reply = Send("item.use_dispenser", Json::Object({{"dispenser_id", dispenser}}));
        m_Player->Login();
        return reply;
    };
    for (const char* reference : {"EvEx_Harvest_Gold", "EvEx_Harvest_Gems"}) {
        SCOPED_TRACE(reference);
        EXPECT_THAT(use(reference).At("error").AsString(), HasSubstr("pays only through its event's exchange"));
    }
    EXPECT_EQ(m_Player->Held("Cur_EvCoins01"), 30);
    EXPECT_EQ(m_Player->Held("Cur_Soft"), gold);
    EXPECT_EQ(m_Player->Held("EvPts_Harvest"), 0);
    // Nor before the event, when no exchange sells at all.
    Schedule(10, 20, Day, Day * 2);
    EXPECT_THAT(use("EvEx_Harvest_Gold").At("error").AsString(), HasSubstr("pays only through its event's exchange"));
    EXPECT_EQ(m_Player->Held("Cur_EvCoins01"), 30);
}

TEST_F(EventCommandTest, AnEndedEventsLeftoverCurrencyIsConvertedOnceAndReportedAfter) {
    Schedule(-10, 0, 100, 200);
    Progress(R"({"EvC_Harvest_Rooms":10})");
    Claim("EvC_Harvest_Rooms");
    m_Player->Login();
    const int64_t soft = m_Player->Held("Cur_Soft");
    const int64_t energy = m_Player->Held("Cur_EvEnergy01");
    SetClock(300);
    for (int fetch = 0; fetch < 3; ++fetch) {
        SCOPED_TRACE(fetch);
        const Json event = Events().At("Cheat_Harvest");
        EXPECT_EQ(event.At("state").AsString(), "ends");
        EXPECT_TRUE(event.At("is_exchanged").AsBool());
        EXPECT_EQ(event.At("expiration_exchanges"), Json::Parse(R"({"Cur_EvCoins01":-30,"Cur_Soft":30})"));
    }
    EXPECT_EQ(m_Player->Held("Cur_EvCoins01"), 0);
    EXPECT_EQ(m_Player->Held("Cur_Soft"), soft + 30);
    // The energy is shared with other events, so it stays.
    EXPECT_EQ(m_Player->Held("Cur_EvEnergy01"), energy);
}

TEST_F(EventCommandTest, TheGeneratorGrantsItsFirstItemsAtMainThenOnePerPeriodUpToItsMax) {
    Schedule(0, 100, Day * 3, Day * 4);
    EXPECT_EQ(Events().At("Cheat_Harvest").At("components").At("EvGen_Energy").At("state_json").At("added"),
              Json::Object());
    SetClock(100);
    const Json state = Events().At("Cheat_Harvest").At("components").At("EvGen_Energy").At("state_json");
    EXPECT_EQ(state.At("added"), Json::Parse(R"({"Cur_EvEnergy01":5})"));
    EXPECT_EQ(Events().At("Cheat_Harvest").At("components").At("EvGen_Energy").At("state_json"), state);
    EXPECT_EQ(m_Player->Held("Cur_EvEnergy01"), 5);
    const auto collect = [this] { return Component("event.item_generate", "EvGen_Energy").At("payload"); };
    const auto total = [](const Json& reply) { return reply.At("updated").At("items").At("Cur_EvEnergy01").AsInt64(); };
    const Json early = collect();
    EXPECT_EQ(total(early), 5);
    SetClock(100 + 600 * 3);
    const Json later = collect();
    EXPECT_EQ(total(later), 8);
    EXPECT_GT(later.At("next_collect_ts").AsInt64(), early.At("next_collect_ts").AsInt64());
    SetClock(100 + 600 * 20);
    EXPECT_EQ(total(collect()), 10);
    // A device that trails the server's clock may ask once the event has ended: it gets the count, and nothing more.
    SetClock(Day * 4 + 1);
    EXPECT_EQ(total(collect()), 10);
}

} // namespace
