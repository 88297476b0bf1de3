/*
 * Plays event exchanges from the client's controller through to a real server and back, checking
 * that the points arrive once for each exchange and stop at the limit. SetUp gives the server's
 * new account its coins, schedules the event, starts the menus and content, and then hands the
 * event states of the login reply to AccountEvents. The test sends requests, steps the game until
 * the replies have been applied, and compares the inventory, the recorded reward sequences and the
 * server's own count.
 */
#include <gmock/gmock.h>

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "account/server/login_response.h"
#include "fx/filters/graphic_filter.h"
#include "items/inventory.h"
#include "items/rewards/reward_sequence_util.h"
#include "items/rewards/sequence_menu_data.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_exchanges.h"
#include "liveops/events/event_exchange_set_data.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/feature_token_data.h"
#include "support/content_delivery.h"
#include "support/local_backend.h"
#include "support/menu_test.h"
#include "support/tables.h"

// The starter shop EvEx_Harvest of the cheat event against the real server: its first daily exchange costs 10
// "Cur_EvCoins01", gives 200 gold and awards 10 "EvPts_Harvest", twice a refresh.
namespace {

using engine::Json;

class EventExchangePointsTest : public MenuTest {
protected:
    void SetUp() override {
        test::LoadStarterTables();
        m_Backend.emplace();
        // Must come before Create, since the server gives these items to accounts as they are
        // made. The 30 coins pay for three exchanges at 10 each, one more than the limit allows.
        m_Backend->Control(R"({"newAccountItems": {"FtTk_Events": 1, "Cur_EvCoins01": 30}})");
        m_Player.emplace(*m_Backend);
        m_Player->Create();
        // The offsets are in seconds from now: Pre began 70 seconds ago and Main 60 seconds ago,
        // so the event is in Main at login and stays there for an hour.
        m_Player->Send(
            "dev.cheat_add_event",
            Json::Object(
                {{"event_id", "Cheat_Harvest"}, {"pre_date", -70}, {"sdt", -60}, {"edt", 3600}, {"post_date", 7200}}));
        // The exchanges play their rewards, which need the content's filters.
        MenuTest::SetUp();
        test::StartContent();
        ASSERT_TRUE(StepUntil([] { return GraphicFilter::Instance()->IsLoadingDone(); }));
        // Keeps a copy of the inventory of each reward sequence that opens, so the test can count
        // payouts and see what they showed.
        RewardSequenceMessage::RegisterAction(
            RewardSequenceMessage::Type::RewardSequenceOpened,
            RewardSequenceMessage::Message<SequenceMenuData>(
                [this](SequenceMenuData& data) { m_Played.push_back(data.Inventory); }));
        const auto login = m_Player->SignInGame();
        FeatureManager::Instance()->UpdateForceStatus(FeatureTokenData::EventsName,
                                                      FeatureManager::FeatureStatus::Unlocked);
        Director::Get<AccountEvents>()->UpdateState(login->events);
    }

    // Reads the client's inventory; m_Player->Held asks the server's side.
    static int32_t Held(std::string_view id) { return QuorAccount::Inventory()->Counts().Quantity(id); }

    // Declared before the client made from it, so it is destroyed after that client.
    std::optional<LocalBackend> m_Backend;
    std::optional<BackendClient> m_Player;
    std::vector<Inventory> m_Played;
};

TEST_F(EventExchangePointsTest, EachExchangeAwardsItsPointsOnceUntilTheLimitRefusesIt) {
    Ref<EventComponentExchangesController> shop;
    ASSERT_TRUE(Director::Get<AccountEvents>()->TryGetController(EventPhase::Main, shop));
    const Ref<EventExchangeSetData> gold = (*shop->GetActualRefreshedSetData())[0];
    ASSERT_EQ(gold->ID(), "EventExchange_Daily_EvExR_Harvest_1_0");
    // The account may hold gold already, so payouts are measured from this amount.
    const int32_t soft = Held("Cur_Soft");
    for (int exchange = 1; exchange <= 2; ++exchange) {
        SCOPED_TRACE(exchange);
        shop->ExchangeRequest(gold);
        // The count shows that the reply was applied; Settle then lets the rest finish before the
        // inventory is read.
        ASSERT_TRUE(StepUntil([&] { return shop->GetExchangeCount(*gold) == exchange; }));
        Settle();
        // After the second exchange this means 20 points, 400 gold more than at the start and 10
        // coins left.
        EXPECT_EQ(Held("EvPts_Harvest"), 10 * exchange);
        EXPECT_EQ(Held("Cur_Soft"), soft + 200 * exchange);
        EXPECT_EQ(Held("Cur_EvCoins01"), 30 - 10 * exchange);
    }
    // Each payout's sequence shows the points beside the gold.
    ASSERT_EQ(m_Played.size(), 2);
    for (const Inventory& played : m_Played) {
        EXPECT_EQ(played.Quantity("EvPts_Harvest"), 10);
        EXPECT_EQ(played.Quantity("Cur_Soft"), 200);
    }
    // At the limit the server refuses, and nothing more comes, though the coins would pay.
    shop->ExchangeRequest(gold);
    std::vector<std::string> errors;
    // TakeErrors empties the log, so what each step yields is kept for the check below.
    ASSERT_TRUE(StepUntil([&] {
        for (std::string& error : TakeErrors()) errors.push_back(std::move(error));
        return !errors.empty();
    }));
    // Gives a payout that came by mistake the time to show up in the counts.
    Settle();
    EXPECT_THAT(errors, testing::Contains(testing::HasSubstr("has reached its limit of 2")));
    EXPECT_EQ(m_Played.size(), 2);
    EXPECT_EQ(shop->GetExchangeCount(*gold), 2);
    EXPECT_EQ(Held("EvPts_Harvest"), 20);
    // The 10 coins left are the price of one more exchange, so the refusal is due to the limit and
    // not to the balance.
    EXPECT_EQ(Held("Cur_EvCoins01"), 10);
    EXPECT_EQ(m_Player->Held("EvPts_Harvest"), 20);
}

} // namespace
