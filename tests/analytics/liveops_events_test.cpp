/*
 * Plays a claim and an exchange of a running event against the local backend and checks the
 * analytics that follow. SetUp loads the tables, starts the backend, creates a player and adds the
 * event on the server; SignIn then brings the event state into the game. The test sends progress,
 * claims the challenge and redeems the exchange, each time stepping frames until the outcome
 * shows, and last reads the currency and phase lists.
 */
#include <gmock/gmock.h>

#include "account/account_message.h"
#include "account/account_record.h"
#include "account/quor_account.h"
#include "account/server/login_response.h"
#include "analytics/model/analytics_util.h"
#include "core/time/chrono.h"
#include "engine/scene/time.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_challenges.h"
#include "liveops/events/components/event_component_exchanges.h"
#include "liveops/events/event_exchange_set_data.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/feature_token_data.h"
#include "network/rpc/service.h"
#include "support/analytics.h"
#include "support/local_backend.h"
#include "support/menu_test.h"
#include "support/tables.h"

// The analytics of a live event against the real server: the starter event "Cheat_Harvest", whose challenge
// EvC_Harvest_Rooms (target 10) and whose shop's first daily exchange (10 "Cur_EvCoins01") are claimed. The device's
// shop refreshes its list never, and names its currency twice, which the server does not know.
namespace {

using engine::Json;
using test::SentEvents;

// In seconds. 36 hours are a day and a half, which puts the event in its second day, the
// i32__current_day of 2 checked below. The start lies this far back and the end an hour ahead, so
// the event is in its main phase.
constexpr int64_t Hours36 = 36 * 3600;

class LiveopsEventsTest : public MenuTest {
protected:
    void SetUp() override {
        test::LoadStarterTables(
            {{"EventComponentExchangesData",
              "ID,ExchangeRefreshedSetID,ListRefreshFrequency,PointsID,EventCurrencyID01,EventCurrencyID02\n"
              "EvEx_Harvest,EvExR_Harvest,0,EvPts_Harvest,Cur_EvCoins01,Cur_EvCoins01"}});
        m_Backend.emplace();
        // Must come before Create, as it sets what a new account starts with: 20 coins cover the
        // exchange's price of 10.
        m_Backend->Control(R"({"newAccountItems": {"FtTk_Events": 1, "Cur_EvCoins01": 20}})");
        m_Player.emplace(*m_Backend);
        m_Player->Create();
        // The event has run for 36 hours.
        m_Player->Send("dev.cheat_add_event", Json::Object({{"event_id", "Cheat_Harvest"},
                                                            {"pre_date", -Hours36 - 10},
                                                            {"sdt", -Hours36},
                                                            {"edt", 3600},
                                                            {"post_date", 7200}}));
        test::StartAnalytics();
        // The claims show their rewards.
        MenuTest::SetUp();
    }

    Ref<AccountEvents> SignIn() {
        const auto login = m_Player->SignInGame();
        // The feature is unlocked before the server's events are applied; the test then looks up
        // its controllers on the returned object.
        FeatureManager::Instance()->UpdateForceStatus(FeatureTokenData::EventsName,
                                                      FeatureManager::FeatureStatus::Unlocked);
        const auto events = Director::Get<AccountEvents>();
        events->UpdateState(login->events);
        return events;
    }

    std::optional<LocalBackend> m_Backend;
    // Declared after the backend it is built on, so it is destroyed before it.
    std::optional<BackendClient> m_Player;
};

TEST_F(LiveopsEventsTest, ClaimsAndExchangesTellTheEventsDayTheirSetAndTheirTotals) {
    const Ref<AccountEvents> events = SignIn();
    Ref<EventComponentChallengesController> challenges;
    ASSERT_TRUE(events->TryGetController(EventPhase::Main, challenges));
    Ref<EventChallengeInfo> rooms;
    ASSERT_TRUE(challenges->TryGetChallengeInfo("EvC_Harvest_Rooms", rooms));
    // The challenge's target is 10, so this completes it, yet at first just on the device.
    ASSERT_TRUE(challenges->TrySetChallengeProgress(rooms, 10, false));
    challenges->SendProgress();
    // The progress counts as dirty until it has been sent; a claim made earlier could reach the
    // server while the challenge is still unfinished there.
    ASSERT_TRUE(StepUntil([&] { return !challenges->HasDirtyChallengeProgress(); }));
    challenges->ChallengeClaimRequest(rooms->Data());
    // The answer comes some frames later, so the event is awaited, not expected at once.
    ASSERT_TRUE(StepUntil([] { return !SentEvents("challenge_redeemed").empty(); }));
    const Json claim = SentEvents("challenge_redeemed").at(0);
    EXPECT_EQ(claim.At("s__source_id"), "Cheat_Harvest");
    EXPECT_EQ(claim.At("s__challenge_id"), "EvC_Harvest_Rooms");
    EXPECT_EQ(claim.At("i32__current_day"), 2);
    EXPECT_EQ(claim.At("i32__challenge_day_number"), 0);
    EXPECT_EQ(claim.At("s__new_milestone_reached"), "na");
    // The claim's resource events carry its UUID.
    ASSERT_TRUE(StepUntil([] { return !SentEvents("resource_changed").empty(); }));
    EXPECT_EQ(SentEvents("resource_changed").back().At("s__context_uuid"), claim.At("s__challenge_uuid"));

    Ref<EventComponentExchangesController> exchanges;
    ASSERT_TRUE(events->TryGetController(EventPhase::Main, exchanges));
    exchanges->ExchangeRequest(EventExchangeSetDB::Get("EventExchange_Daily_EvExR_Harvest_1_0"));
    ASSERT_TRUE(StepUntil([] { return !SentEvents("exchange_redeemed").empty(); }));
    const Json exchange = SentEvents("exchange_redeemed").at(0);
    EXPECT_EQ(exchange.At("i32__exchange_set"), 0);
    // First redemption out of the two that the exchange allows.
    EXPECT_EQ(exchange.At("i32__redeem_total"), 1);
    EXPECT_EQ(exchange.At("i32__redeem_limit"), 2);
    EXPECT_EQ(exchange.At("s__dispenser_id"), "EventExchangeDispencer_EvExR_Harvest_1_EvE_Gold_1");
    // The event's milestone track counts the exchange's points.
    EXPECT_TRUE(exchange.Find("i32__set_points_target"));

    // A reported currency that the event names twice is listed once.
    const Json currencies = Json::Parse(AnalyticsUtil::GetEventCurrencies());
    std::vector<std::string> ids;
    for (const Json& entry : currencies.At("data").Items()) ids.push_back(entry.At("id").AsString());
    // The event's table names Cur_EvCoins01 in both currency columns, so listing each column would
    // give 2 here.
    EXPECT_THAT(ids, testing::Contains("Cur_EvCoins01").Times(1));
    EXPECT_EQ(currencies.At("data").Items().at(0).At("ph"), "Main");
    EXPECT_EQ(AnalyticsUtil::GetEventsInPhase(EventPhase::Main), R"({"data":["Cheat_Harvest"]})");
}

} // namespace
