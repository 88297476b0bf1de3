/*
 * Drives the store commands of a local backend the way a game client does, by sending requests and
 * reading the JSON replies, and calls the cron period function directly. Each fixture test has
 * freshly loaded starter tables, a backend of its own and one new account. A payment takes two
 * steps: the test store issues a receipt, and the purchase command then turns it into items.
 * Balances, limits and cooldowns build up in the server during a test, so its purchases must stay
 * in their order. Tests about time shift the backend's clock instead of waiting.
 */
#include <chrono>

#include "apps/server/store_items.h"
#include "engine/base/date_time.h"
#include "engine/base/format.h"
#include "engine/storage/crypto.h"
#include "support/engine_test.h"
#include "support/local_backend.h"
#include "support/tables.h"

namespace {

using engine::Json;

// Whole seconds since the Unix epoch by the real clock. The backend's clock offset does not touch
// it, and MoveClockTo depends on that.
int64_t Now() {
    return DateTime(std::chrono::system_clock::now()).ToUnixSeconds();
}

class StoreCommandsTest : public EngineTest {
protected:
    StoreCommandsTest() {
        test::LoadStarterTables();
        // The inner emplace returns the new backend, so the client is built on the object that the
        // member holds.
        m_Player.emplace(m_Backend.emplace());
        m_Player->Create();
    }

    // Without a receipt the field is still sent, as an empty string. The whole reply comes back,
    // so that a caller can look for either "error" or "payload".
    Json Buy(std::string_view item, std::string_view receipt = {}) {
        return m_Player->Send("store.purchase_item",
                              Json::Object({{"store_item_id", std::string(item)}, {"receipt", std::string(receipt)}}));
    }
    // This only pays. The items arrive when the receipt goes through Buy.
    std::string Receipt(std::string_view product) {
        return m_Player->Send("teststore.purchase", Json::Object({{"product_id", std::string(product)}}))
            .At("payload")
            .At("receipt")
            .AsString();
    }
    int64_t Held(std::string_view item) {
        // The list needs a local of its own because Find returns a pointer into it. An item that
        // the account does not list counts as 0.
        const Json items = m_Player->Items();
        const Json* count = items.Find(item);
        return count ? count->AsInt64() : 0;
    }
    double CashSpent() {
        return m_Player->Login().At("payload").At("user").At("purchase_stats").At("cash_spent").AsDouble();
    }
    Json Record(std::string_view item) {
        return m_Player->Send("store.get_items").At("payload").At("store_items").At(item);
    }
    // The offset is taken from the real clock and not from the previous move, so a second call
    // does not add to the first: at real time 1000, a target of 1600 sends 600 whatever was sent
    // before.
    void MoveClockTo(int64_t when) { m_Backend->Control(Concat(R"({"clockOffset":)", when - Now(), "}")); }

    // The client is declared after the backend it talks to, so it is destroyed first. Both are
    // optional so that the constructor can load the tables before it makes them.
    std::optional<LocalBackend> m_Backend;
    std::optional<BackendClient> m_Player;
};

TEST_F(StoreCommandsTest, ACurrencyPurchaseChargesGrantsAndCountsAndEachRuleRefuses) {
    // The starter account holds 100 gems; a bag of gold costs 20 of them.
    const Json reply = Buy("Shop_Gold_1").At("payload");
    // The price is listed among the rewards as a negative amount, so one object tells the client
    // the whole change of its balance.
    EXPECT_EQ(reply.At("rewards").At("items"), Json::Parse(R"({"Cur_Hard":-20,"Cur_Soft":1000})"));
    EXPECT_EQ(reply.At("store_items").At("Shop_Gold_1").At("purchases").AsInt64(), 1);
    EXPECT_EQ(reply.At("updated").At("purchase_stats").At("store_items").At("Shop_Gold_1").At("qty").AsInt64(), 1);

    // This purchase has to succeed, because it starts the cooldown that the loop below expects to
    // refuse the same item.
    ASSERT_FALSE(Buy("CoinPack_1").Find("error"));
    for (const char* refused : {"NoSuchItem",   // not in the tables
                                "Shop_Starter", // requirements not met: no chapter played
                                "CoinPack_1",   // in its hour of cooldown
                                "Shop_Gems_Small" /* a product without a receipt */}) {
        EXPECT_TRUE(Buy(refused).Find("error")) << refused;
    }
    // 80 gems left: the chest (60) is paid, then the limit of the free crate, then a second chest cannot be paid.
    ASSERT_FALSE(Buy("Shop_Chest").Find("error"));
    ASSERT_FALSE(Buy("Shop_OrdinaryCrate_Free").Find("error"));
    EXPECT_TRUE(Buy("Shop_OrdinaryCrate_Free").Find("error"));
    EXPECT_TRUE(Buy("Shop_Chest").Find("error"));
    // 100 - 20 - 60 = 20: the refused purchases have taken nothing.
    EXPECT_EQ(Held("Cur_Hard"), 20);
}

TEST_F(StoreCommandsTest, AReceiptIsGrantedOnceAndOnlyForItsProductWithTheStoresSignature) {
    const std::string receipt = Receipt("quor.gems.small");
    // The last character is replaced by one that surely differs: '0' becomes '1' and anything else
    // becomes '0'. The length stays the same, so only the content can give the forgery away.
    const std::string forged = receipt.substr(0, receipt.size() - 1) + (receipt.back() == '0' ? "1" : "0");

    // Both refusals come before the valid purchase, so its success also shows that a refused
    // attempt does not use up the receipt.
    EXPECT_TRUE(Buy("Shop_Gems_Small", forged).Find("error"));
    EXPECT_TRUE(Buy("Shop_Gems_Large", receipt).Find("error"));
    const Json granted = Buy("Shop_Gems_Small", receipt);
    ASSERT_FALSE(granted.Find("error"));
    EXPECT_EQ(granted.At("payload").At("rewards").At("items"), Json::Parse(R"({"Cur_Hard":80})"));
    EXPECT_TRUE(Buy("Shop_Gems_Small", receipt).Find("error"));

    // The starting 100 and one grant of 80. A second grant would make 260 and double the cash.
    EXPECT_EQ(Held("Cur_Hard"), 180);
    EXPECT_NEAR(CashSpent(), 0.99, 1e-6);
}

TEST_F(StoreCommandsTest, AReceiptIsRedeemedOnlyOnTheAccountThatPaidIt) {
    BackendClient other(*m_Backend);
    other.Create();
    const std::string receipt = Receipt("quor.gems.small");
    const auto buyAsOther = [&] {
        return other.Send("store.purchase_item",
                          Json::Object({{"store_item_id", "Shop_Gems_Small"}, {"receipt", receipt}}));
    };

    // Before and after the payer has redeemed it, and nothing reaches the other account either time.
    EXPECT_EQ(buyAsOther().At("error_code").AsInt64(), 5);
    ASSERT_FALSE(Buy("Shop_Gems_Small", receipt).Find("error"));
    other.Login();
    EXPECT_EQ(buyAsOther().At("error_code").AsInt64(), 5);
    EXPECT_EQ(other.Held("Cur_Hard"), 100);
    EXPECT_NEAR(other.Login().At("payload").At("user").At("purchase_stats").At("cash_spent").AsDouble(), 0, 1e-9);
    EXPECT_EQ(Held("Cur_Hard"), 180);
}

TEST_F(StoreCommandsTest, ThePaymentsOfAnAccountAreHandedOverUntilTheGameAcknowledgesThem) {
    // Takes the client as a parameter so that either account can be asked. The ids keep the order
    // of the reply, so the comparisons below also check that the older payment comes first.
    const auto unfinished = [](BackendClient& player) {
        std::vector<std::string> ids;
        const Json reply = player.Send("teststore.unfinished");
        for (const Json& purchase : reply.At("payload").At("purchases").Items())
            ids.push_back(purchase.At("transaction_id").AsString());
        return ids;
    };
    const Json first = m_Player->Send("teststore.purchase", Json::Object({{"product_id", "quor.gems.small"}}));
    const Json second = m_Player->Send("teststore.purchase", Json::Object({{"product_id", "quor.gems.small"}}));
    const std::string firstID = first.At("payload").At("transaction_id").AsString();
    const std::string secondID = second.At("payload").At("transaction_id").AsString();
    ASSERT_NE(firstID, secondID);
    EXPECT_EQ(unfinished(*m_Player), (std::vector{firstID, secondID}));

    // What is handed over again is the receipt that was issued, and it is still good once.
    const Json listed = m_Player->Send("teststore.unfinished");
    const Json again = listed.At("payload").At("purchases").Items().at(0);
    EXPECT_EQ(again.At("receipt"), first.At("payload").At("receipt"));
    EXPECT_EQ(again.At("product_id").AsString(), "quor.gems.small");
    ASSERT_FALSE(Buy("Shop_Gems_Small", again.At("receipt").AsString()).Find("error"));
    EXPECT_EQ(unfinished(*m_Player), (std::vector{firstID, secondID})) << "granted, but not acknowledged yet";

    BackendClient other(*m_Backend);
    other.Create();
    // Another account cannot acknowledge the payment. The payer's own acknowledgement succeeds
    // afterwards, so the refused one has not removed it.
    EXPECT_TRUE(other.Send("teststore.acknowledge", Json::Object({{"transaction_id", firstID}})).Find("error"));
    EXPECT_TRUE(unfinished(other).empty());
    ASSERT_FALSE(m_Player->Send("teststore.acknowledge", Json::Object({{"transaction_id", firstID}})).Find("error"));
    EXPECT_EQ(unfinished(*m_Player), (std::vector{secondID}));

    // A refused purchase must leave no payment behind, so the list stays as it was.
    EXPECT_TRUE(m_Player->Send("teststore.purchase", Json::Object({{"product_id", "quor.no.such"}})).Find("error"));
    EXPECT_EQ(unfinished(*m_Player), (std::vector{secondID}));
}

TEST_F(StoreCommandsTest, AnUsedUpLimitRefreshesAtTheNextUtcSliceAndTheRecordSaysWhen) {
    ASSERT_FALSE(Buy("Shop_OrdinaryCrate_Free").Find("error"));
    const Json used = Record("Shop_OrdinaryCrate_Free");
    const int64_t end = used.At("end").AsInt64();
    // Unix time gives each UTC day 86400 seconds, so a multiple of that is a UTC midnight.
    EXPECT_EQ(end % 86400, 0);
    EXPECT_EQ(end - used.At("start").AsInt64(), 86400);
    EXPECT_EQ(used.At("purchases").AsInt64(), 1);

    // Five seconds early leaves room for the time the requests take; any later, the clock could
    // pass the end before the purchase arrives.
    MoveClockTo(end - 5);
    EXPECT_TRUE(Buy("Shop_OrdinaryCrate_Free").Find("error"));
    MoveClockTo(end + 1);
    // The count is read before anything is bought, so it is the passing of time that clears it and
    // not the next purchase.
    EXPECT_EQ(Record("Shop_OrdinaryCrate_Free").At("purchases").AsInt64(), 0);
    EXPECT_FALSE(Buy("Shop_OrdinaryCrate_Free").Find("error"));
}

TEST_F(StoreCommandsTest, ABypassMeetsTheRequirementsOnlyForTheItemsItNames) {
    EXPECT_FALSE(Record("Shop_Starter").At("reqs_met").AsBool());
    // Nothing is played between the three readings, so the change of reqs_met can come only from
    // the bypass, and its return only from the reset.
    m_Player->Send("dev.store_pass_requirements", Json::Parse(R"({"store_item_ids":["Shop_Starter"]})"));
    EXPECT_TRUE(Record("Shop_Starter").At("reqs_met").AsBool());
    m_Player->Send("dev.reset_store_items");
    EXPECT_FALSE(Record("Shop_Starter").At("reqs_met").AsBool());
}

TEST(StoreCronTest, APeriodOpensAtEachMatchAndLastsItsDuration) {
    const int64_t saturday = DateTime(2026, 1, 3).ToUnixSeconds(); // a Saturday
    struct Case {
        const char* Expression;
        int64_t Now;
        int64_t Start;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"0 0 * * 6", saturday + 3600, saturday},                                // inside the weekend
             {"0 0 * * 6", saturday + 172800, saturday},                              // its last second, inclusive
             {"0 0 * * 6", saturday + 172801, saturday + 7 * 86400},                  // then the next one
             {"30 12 1 * *", saturday, DateTime(2026, 1, 1, 12, 30).ToUnixSeconds()}, // two days ago
             {"30 12 1 * *", saturday + 3 * 86400, 0}, // next one more than eight days ahead
             {"*/15 * * * *", saturday + 16 * 60, saturday + 15 * 60},
             {"0 0 * * 6 7", saturday, 0}, // six fields
             {"61 0 * * *", saturday, 0}}) {
        int64_t start = 0, end = 0;
        server::CronPeriod(c.Expression, 172800, c.Now, start, end);
        EXPECT_EQ(start, c.Start) << c.Expression << " at " << c.Now;
        EXPECT_EQ(end, c.Start == 0 ? 0 : c.Start + 172800) << c.Expression;
    }
}

} // namespace
