/*
 * Checks the store's rules on a small table of tabs and items: what is offered, what it costs,
 * when limits, periods, cooldowns and badges change, and how a purchase ends. AccountStoreTest
 * logs in with chosen funds and statistics, and its helpers replace the server's records.
 * StorePurchaseTest builds on it and sends purchases to a scripted server, whose replies are
 * queued before the step that uses them up. Two platform controllers play the payment side and are
 * installed before the store needs them. The last test computes sale discounts from tables of its
 * own.
 */
#include "store/purchases/account_store.h"

#include "account/account_inventory.h"
#include "account/account_property_data.h"
#include "account/server/login_response.h"
#include "core/time/chrono.h"
#include "engine/base/format.h"
#include "engine/scene/time.h"
#include "engine/storage/preferences.h"
#include "items/inventory_transaction.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/challenges/challenge_condition_data.h"
#include "platform/purchases/iap_purchase_manager.h"
#include "store/sales/store_sale_data.h"
#include "store/store_menu_utility.h"
#include "store/tables/store_group_data.h"
#include "support/account_test.h"

namespace {

using Reason = StorePurchaseFailureReason;

// Three tabs of the main store (priorities 5, 10 and 1) and an offers tab; items of every rule.
const test::SheetTexts STORE = {
    {"StoreGroupData", R"(ID,Enabled,GroupID,Priority,NameLoc,AllowNewBadges
        Tab_Five,T,Main,5,,T
        Tab_Ten,T,Main,10,,T
        Tab_One,T,Main,1,,T
        Tab_Off,F,Main,50,,T
        PersonalOffer,T,PersonalOffer,0,,F)"},
    {"StoreItemData",
     R"(ID,StoreGroupID,ItemGroupID,ItemGroupPriority,ItemDispenserID,IAPProductID,SaleItemDispenserID,SaleIAPID,PurchaseLimit,LimitRefreshPeriod,DisplayAtPurchaseLimit,CoolDownDuration,CronID
        Gold,Tab_Five,,,Shop_Gold,,Shop_Gold_Sale,,,,,,
        Gems,Tab_Five,,,Shop_Gems_Small,Prod_Gems_Small,Shop_Gems_Small_Sale,quor.gems.small.sale,,,,,
        Free,Tab_Five,,,Shop_FreeCrate,,,,,,,,
        Energy,Tab_Five,,,Buy_Energy,,,,3,,,,
        Hourly,Tab_Five,,,Shop_HourlyCoins,,,,,,,60,
        Limited,Tab_Ten,Packs,1,Shop_Gold,,,,1,86400,T,,
        Better,Tab_Ten,Other,2,Shop_Gold,,,,,,,,
        Weekend,Tab_One,,,Shop_Gold,,,,,,,,Cron_Weekend
        Offer,PersonalOffer,,,Shop_Gold,,,,,,,,)"},
    {"IAPProductData", "ID,IAPID,ReferenceUSD,ProductType\nProd_Gems_Small,quor.gems.small,0.99,Consumable"},
    {"CronData", "ID,Expression,Duration\nCron_Weekend,0 0 * * 6,172800"},
    {"ChallengeConditionData", "ID,Type,Var01,Var02,Var03\nAny,StorePurchase,,,\nGoldOnly,StorePurchase,Gold,,"},
};

// A record that puts nothing in the way of a purchase: available, requirements met, no period and
// no sale. What is left to refuse it is the item's own limit, schedule, cooldown or cost.
StoreItemServer Open(int32_t purchases = 0) {
    return {.purchases = purchases, .available = true, .reqs_met = true};
}

// Each test begins with the table above, 100 Cur_Hard and a fresh login. A test that needs other
// funds or statistics calls LogInStore again.
class AccountStoreTest : public AccountTest {
protected:
    void SetUp() override {
        test::LoadAccountTables(STORE);
        LogInStore({{"Cur_Hard", 100}});
    }

    // Fetches m_Store after the login and not before it, so a test that logs in a second time goes
    // on with the store that belongs to that login.
    void LogInStore(Inventory items, PurchaseStats stats = {.cash_spent = 4.5f}) {
        const auto login = test::MakeLogin(std::move(items));
        // Nine records, of which "Unknown" matches no row of the table, so eight items remain.
        // "Weekend" gets no record on purpose, and "Limited" starts with one purchase, which is
        // its whole limit.
        login->store_items = StoreItemsServer{{"Gold", Open()},   {"Gems", Open()},   {"Free", Open()},
                                              {"Energy", Open()}, {"Hourly", Open()}, {"Limited", Open(1)},
                                              {"Better", Open()}, {"Offer", Open()},  {"Unknown", Open()}};
        login->user.purchase_stats = std::move(stats);
        LogIn(login);
        m_Store = Director::Get<AccountStore>();
    }

    Ref<StoreItemData> Item(std::string_view id) { return StoreItemDB::Get(id); }
    /// Replaces the records as a refresh does.
    void Apply(StoreItemsServer records) { m_Store->HandleStoreItemRefresh(records); }
    // Gives every item the store holds an open record before it sets the chosen one, so an earlier
    // case leaves no trace. Purchase counts from the login go back to 0 as well.
    void SetRecord(const std::string& id, const StoreItemServer& record) {
        StoreItemsServer records;
        for (const auto& item : m_Store->GetAllItems()) records[item->ID()] = Open();
        records[id] = record;
        Apply(records);
    }

    Ref<AccountStore> m_Store;
};

TEST_F(AccountStoreTest, TheLoginGivesTheRecordsOfKnownItemsAndTheMoneySpent) {
    EXPECT_TRUE(m_Store->IsAvailable());
    // The nine records of the login less "Unknown".
    EXPECT_EQ(m_Store->GetAllItems().size(), 8u);
    EXPECT_FLOAT_EQ(m_Store->CashSpent(), 4.5f);
    // An item without a record is answered with "none" here, where IsItemPurchaseLimited throws
    // for one.
    EXPECT_EQ(m_Store->GetServerRequirementID(*Item("Weekend")), "none");
    EXPECT_EQ(StoreService::Instance().Get(), m_Store.Get());
}

TEST_F(AccountStoreTest, LimitsPeriodsAndCooldownsDecideWhatCanBeBought) {
    const int64_t now = Chrono::UtcNowTimestamp();
    EXPECT_TRUE(m_Store->IsItemPurchasable(*Item("Gold")));
    // The largest int32 stands for "no limit", so a caller can compare the result with a quantity
    // without a special case.
    EXPECT_EQ(m_Store->GetRemainingPurchases(*Item("Gold")), std::numeric_limits<int32_t>::max());
    EXPECT_FALSE(m_Store->IsItemPurchaseLimited(*Item("Gold")));

    struct Case {
        const char* Item;
        StoreItemServer Record;
        bool Purchasable;
        int32_t Remaining;
    };
    // Remaining is the limit less the purchases and is not cut at 0: "Energy" has a limit of 3, so
    // 5 purchases give 3 - 5 = -2. The period cases fix its edges: one that starts and ends now
    // still sells, one that ended a second ago does not. An item without a limit keeps INT32_MAX
    // even while it cannot be bought.
    for (const Case& c : std::initializer_list<Case>{
             {"Energy", Open(3), false, 0},
             {"Energy", Open(5), false, -2},
             {"Energy", Open(2), true, 1},
             {"Gold", {.start = now, .end = now, .available = true, .reqs_met = true}, true, INT32_MAX},
             {"Gold", {.start = now - 10, .end = now - 1, .available = true, .reqs_met = true}, false, INT32_MAX},
             {"Gold", {.available = false, .reqs_met = true}, false, INT32_MAX},
             {"Gold", {.available = true, .reqs_met = false}, false, INT32_MAX},
             // A schedule makes the item scheduled, and a record without a period is then outside it.
             {"Weekend", Open(), false, INT32_MAX}}) {
        SetRecord(c.Item, c.Record);
        EXPECT_EQ(m_Store->IsItemPurchasable(*Item(c.Item)), c.Purchasable) << c.Item << " " << c.Record.purchases;
        EXPECT_EQ(m_Store->GetRemainingPurchases(*Item(c.Item)), c.Remaining) << c.Item;
    }
    // Leaves "Gold" without a record. IsItemPurchasable then answers false, while
    // IsItemPurchaseLimited throws, so a caller of the latter needs to know that the record
    // exists.
    Apply(StoreItemsServer{{"Energy", Open(3)}});
    EXPECT_TRUE(m_Store->IsPurchaseLimitReached(*Item("Energy")));
    EXPECT_THROW(m_Store->IsItemPurchaseLimited(*Item("Gold")), StoreItemNotFoundException);
    EXPECT_FALSE(m_Store->IsItemPurchasable(*Item("Gold")));
}

TEST_F(AccountStoreTest, ACooldownEndsOneSecondAfterItsLastSecond) {
    PurchaseStats stats;
    // The cooldown runs from the time of the last purchase in the player's statistics, so the test
    // sets it through the login and not through a record.
    stats.store_items["Hourly"] = {.ts = Chrono::UtcNowTimestamp(), .qty = 1};
    LogInStore({{"Cur_Hard", 100}}, stats);
    const auto hourly = Item("Hourly");

    engine::Time::SetUtcNow(engine::Time::UtcNow() + std::chrono::seconds(60));
    // At exactly 60 s the remaining time is already zero, yet the item is still locked. Code that
    // takes a remaining time of zero for "ready" would be a second early; it opens at 61 s.
    EXPECT_TRUE(m_Store->IsItemInCooldown(*hourly));
    EXPECT_EQ(m_Store->GetItemRemainingCooldown(*hourly), TimeSpan::Zero());
    engine::Time::SetUtcNow(engine::Time::UtcNow() + std::chrono::seconds(1));
    EXPECT_FALSE(m_Store->IsItemInCooldown(*hourly));
    EXPECT_TRUE(m_Store->IsItemPurchasable(*hourly));
}

TEST_F(AccountStoreTest, AProductIsAffordableWithoutFundsAndAnItemWithoutCostAlways) {
    LogInStore({{"Cur_Hard", 0}});
    // With no Cur_Hard at all, "Gems" still counts as affordable because it is paid for through
    // the platform, and "Free" because it has no cost to compare.
    EXPECT_TRUE(m_Store->IsItemAffordable(*Item("Gems")));
    EXPECT_TRUE(m_Store->IsItemAffordable(*Item("Free")));
    EXPECT_FALSE(m_Store->IsItemAffordable(*Item("Gold")));

    // On sale, the sale dispenser and the sale product count.
    Apply(StoreItemsServer{{"Gold", {.on_sale = true, .available = true, .reqs_met = true}}, {"Gems", Open()}});
    Inventory costs;
    // The sale flag of the record switches the cost to the sale dispenser, which asks for 15
    // Cur_Hard.
    m_Store->GetCosts(*Item("Gold"), costs);
    EXPECT_EQ(costs, (Inventory{{"Cur_Hard", 15}}));
    // "Gems" has a sale product in its row, but its record is not on sale yet, so the regular
    // product ID has to come back.
    EXPECT_EQ(m_Store->GetIAPID(*Item("Gems")), "quor.gems.small");
    Apply(StoreItemsServer{{"Gems", {.on_sale = true, .available = true, .reqs_met = true}}});
    EXPECT_EQ(m_Store->GetIAPID(*Item("Gems")), "quor.gems.small.sale");
}

TEST_F(AccountStoreTest, ALimitedItemAtItsLimitIsShownOnlyWithoutABetterOneInItsTab) {
    // "Limited" is at its limit and refreshes; "Better", of another item group, has a higher priority.
    EXPECT_FALSE(m_Store->IsPurchaseLimitedItemDisplayable(Item("Limited")));
    // With "Better" unavailable, nothing of a higher priority in the tab can take the place of
    // "Limited".
    SetRecord("Better", {.available = false, .reqs_met = true});
    EXPECT_TRUE(m_Store->IsPurchaseLimitedItemDisplayable(Item("Limited")));
    // The refresh falls on multiples of 86400 s counted from the epoch, that is at the next UTC
    // midnight, and not 24 hours after the purchase.
    EXPECT_EQ(m_Store->GetPurchaseLimitRefreshTime(*Item("Limited")),
              Chrono::GetNextUtcAlignedTimeSlice(TimeSpan::FromSeconds(86400), Chrono::Epoch()));
}

TEST_F(AccountStoreTest, GroupsComeHighestPriorityFirstAndAnUnknownGroupChangesNothing) {
    std::vector<Ref<StoreGroupData>> groups;
    m_Store->GetGroup("Main", groups);
    std::vector<std::string> ids;
    for (const auto& group : groups) ids.push_back(group->ID());
    // The order follows the priorities 10, 5 and 1. "Tab_Off" would lead with 50, but it is
    // disabled and so is left out.
    EXPECT_EQ(ids, (std::vector<std::string>{"Tab_Ten", "Tab_Five", "Tab_One"}));

    // Starts with one item in the list, to tell an untouched list from a cleared one when the
    // group is unknown.
    std::vector<Ref<StoreItemData>> items{Item("Gold")};
    m_Store->GetItemsByGroupID("NoSuchTab", items);
    EXPECT_EQ(items.size(), 1u);
    // A known group replaces what the list held: adding to it would leave two entries, "Gold" and
    // "Better".
    m_Store->GetItemsByGroupID("Tab_Ten", items);
    EXPECT_EQ(items.size(), 1u); // "Limited" is at its limit
    Ref<StoreGroupData> group;
    EXPECT_TRUE(m_Store->TryGetGroupForStoreItem("Better", group));
    EXPECT_EQ(group->ID(), "Tab_Ten");
}

TEST_F(AccountStoreTest, TheNextRefreshIsTheEarliestFutureEndAndFires) {
    const int64_t now = Chrono::UtcNowTimestamp();
    // Each record tests one reason to be picked or passed over. "Gold" ends at +300 and "Free" at
    // +100, so "Free" wins. "Energy" has already ended, and "Hourly" ends sooner, at +50, but its
    // start of 0 means that it has no period.
    Apply(StoreItemsServer{{"Gold", {.start = now - 10, .end = now + 300, .available = true}},
                           {"Free", {.start = now - 10, .end = now + 100, .available = true}},
                           {"Energy", {.start = now - 10, .end = now - 5, .available = true}},
                           {"Hourly", {.start = 0, .end = now + 50, .available = true}}});
    // Stops the test when there is no time, since the next line dereferences it.
    ASSERT_TRUE(m_Store->NextUpdateTime());
    EXPECT_EQ(Chrono::DateTimeToTimestamp(*m_Store->NextUpdateTime()), now + 100);

    // An empty set of records is a valid refresh: it takes away the next update and makes the
    // store unavailable, so nothing of the old records may linger.
    Apply({});
    EXPECT_FALSE(m_Store->NextUpdateTime());
    EXPECT_FALSE(m_Store->IsAvailable());
}

TEST_F(AccountStoreTest, AMainItemIsNewWhenFirstOfferedOrInANewPeriodAndAnOfferNever) {
    const int64_t now = Chrono::UtcNowTimestamp();
    // The login stored every item; a new period of "Gold" and an item seen for the first time are new, and one that
    // was looked at since the login is not.
    m_Store->SetSeen(*Item("Gems"));
    const auto states =
        m_Store->ComputeNewStates(StoreItemsServer{{"Gold", {.start = now, .end = now + 10, .available = true}},
                                                   {"Gems", Open()},
                                                   {"Weekend", Open()},
                                                   {"Offer", Open()},
                                                   {"Energy", {.available = false}}});
    // Known since the login, but with a period that it did not have then.
    EXPECT_TRUE(states.at("Gold"));
    EXPECT_FALSE(states.at("Gems"));
    // The login held no record of "Weekend", so this is the first time it is offered.
    EXPECT_TRUE(states.at("Weekend"));
    // Its tab has AllowNewBadges set to F, so not even a change in its record would give it a
    // badge.
    EXPECT_FALSE(states.at("Offer"));
    // An item that cannot be had is not announced as new.
    EXPECT_FALSE(states.at("Energy"));
    EXPECT_FALSE(states.at("Free")); // no record
}

TEST_F(AccountStoreTest, AMarkSeenStaysOffUntilTheItemsNextPeriodAndAnOfferNeverHasOne) {
    const int64_t now = Chrono::UtcNowTimestamp();
    // Builds the same two records for any start, so the tests below differ in the period of "Gold"
    // alone.
    const auto periods = [](int64_t start) {
        return StoreItemsServer{{"Gold", {.start = start, .end = start + 10, .available = true, .reqs_met = true}},
                                {"Offer", Open()}};
    };
    Apply(periods(now));
    EXPECT_TRUE(Breadcrumb::IsBreadcrumbNew("Gold"));
    EXPECT_FALSE(Breadcrumb::IsBreadcrumbNew("Offer"));
    m_Store->SetSeen(*Item("Gold"));
    // The same period once more: a refresh that brings no new start must not bring the badge back.
    Apply(periods(now));
    EXPECT_FALSE(Breadcrumb::IsBreadcrumbNew("Gold"));
    // Starts at the second in which the former period ends, and a different start is enough to
    // make the item new again.
    Apply(periods(now + 10));
    EXPECT_TRUE(Breadcrumb::IsBreadcrumbNew("Gold"));
}

// Adds the purchase itself to the store fixture. A refusal arrives while PurchaseItem is still
// running, whereas a purchase that goes to the server ends some steps later, hence the two ways to
// buy.
class StorePurchaseTest : public AccountStoreTest {
protected:
    // Returns what has arrived by the time PurchaseItem returns: the result of a purchase that
    // ended at once, or null for one that is still out. Clearing Result first keeps the answer to
    // an earlier purchase from being taken for this one.
    Ref<StorePurchaseResult> Buy(std::string_view id) {
        m_Caller->Result = nullptr;
        m_Store->PurchaseItem(Item(id), New<StorePurchaseContext>("origin"), Bind(m_Caller.Get(), &Caller::OnDone));
        return m_Caller->Result;
    }
    // Queues the reply before it buys, then steps for up to 10 s until the result is there. If
    // none comes, it records a failure and returns null, which is why callers assert the result
    // before they read it.
    Ref<StorePurchaseResult> BuyWithReply(std::string_view id, std::string reply) {
        Answer(std::move(reply));
        Buy(id);
        EXPECT_TRUE(StepUntil([this] { return m_Caller->Result != nullptr; }, 10));
        return m_Caller->Result;
    }

private:
    // Receives the store's answer. Result stays null until OnDone has run, and that is how both
    // helpers tell a finished purchase from a running one.
    struct Caller : virtual Object {
        void OnDone(const Ref<StorePurchaseResult>& result) { Result = result; }
        Ref<StorePurchaseResult> Result;
    };

    Ref<Caller> m_Caller = New<Caller>();
};

TEST_F(StorePurchaseTest, ACurrencyPurchaseAppliesTheServersRewardsAndRecords) {
    // The balance follows the reply: the reward of -20 takes the 100 Cur_Hard of the login to 80,
    // and the record in the reply raises the purchase count to 1.
    const auto result = BuyWithReply("Gold", R"({"payload":{"rewards":{"items":{"Cur_Hard":-20,"Cur_Soft":1000}},
            "store_items":{"Gold":{"purchases":1,"available":true,"reqs_met":true}},
            "updated":{"purchase_stats":{"cash_spent":4.5,"last_spent":0,"store_items":{"Gold":{"ts":5,"qty":1}}}}}})");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->ErrorReason, Reason::None);
    EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity("Cur_Soft"), 1000);
    EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity("Cur_Hard"), 80);
    EXPECT_EQ(m_Store->GetPurchaseCount(*Item("Gold")), 1);
    EXPECT_FALSE(m_Store->IsPurchaseInProgress());
    // A finished purchase leaves no earlier receipt behind for the next one to refer to.
    EXPECT_FALSE(m_Store->Receipt().PreviousID());
}

TEST_F(StorePurchaseTest, APurchaseMeetsTheStorePurchaseConditionsOfAnyItemOrOfItsOwn) {
    StoreMessage::ItemPurchase purchase{.Data = Item("Gold")};
    const auto context = New<AccountPropertyContext<StoreMessage::ItemPurchase>>(purchase);
    // IsMet writes the progress here: 1 for a purchase that meets the condition, and 0 for "Gems"
    // against "GoldOnly", so a value from the call before does not stay.
    int32_t delta = 0;
    const auto store = AccountPropertyData::StorePurchase();
    EXPECT_TRUE(ChallengeConditionDB::Get("Any")->IsMet(nullptr, store, context, delta));
    EXPECT_EQ(delta, 1);
    EXPECT_TRUE(ChallengeConditionDB::Get("GoldOnly")->IsMet(nullptr, store, context, delta));
    purchase.Data = Item("Gems");
    EXPECT_FALSE(ChallengeConditionDB::Get("GoldOnly")
                     ->IsMet(nullptr, store, New<AccountPropertyContext<StoreMessage::ItemPurchase>>(purchase), delta));
    EXPECT_EQ(delta, 0);
    // "Any" accepts every item but not every property: the same context under the transaction
    // property does not meet it.
    EXPECT_FALSE(ChallengeConditionDB::Get("Any")->IsMet(nullptr, AccountPropertyData::Transaction(), context, delta));
}

TEST_F(StorePurchaseTest, RefusalsComeAtOnceWithTheirReason) {
    // Three purchases use up the limit of 3, so the refusal comes before any question of cost.
    SetRecord("Energy", Open(3));
    EXPECT_EQ(Buy("Energy")->ErrorReason, Reason::ItemNotAvailable);
    LogInStore({{"Cur_Hard", 10}});
    // The result is read straight from Buy, without a step in between, which works because a
    // refusal is delivered within the call.
    EXPECT_EQ(Buy("Gold")->ErrorReason, Reason::CannotAfford);
    EXPECT_EQ(Buy("Gold")->ErrorMessage, "CannotAfford");
    // The funds are still too low for "Gold" here, yet the reason changes, so the missing session
    // is noticed before the cost.
    Service().EndSession();
    EXPECT_EQ(Buy("Gold")->ErrorReason, Reason::NetworkError);
}

TEST_F(StorePurchaseTest, AReplyWithoutRewardsFailsThePurchase) {
    const auto result = BuyWithReply("Gold", R"({"payload":{"store_items":{}}})");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->ErrorReason, Reason::NetworkError);
    // No reward also means no charge: the cost reaches the account as part of the rewards, so the
    // balance stays at 100.
    EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity("Cur_Hard"), 100);
    EXPECT_THAT(TakeErrors(), testing::Contains("Didn't receive any rewards for purchase: Gold"));
}

TEST_F(StorePurchaseTest, WithoutAPlatformStoreAProductFailsAtOnceAndACurrencyPurchaseWorksRightAfter) {
    // No controller has been set, so the payment cannot start and the result is there when Buy
    // returns.
    const auto failed = Buy("Gems");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->ErrorReason, Reason::PlatformError);
    EXPECT_EQ(failed->ErrorMessage, Harnvik::IAPPurchaseManager::FIRST_PARTY_PURCHASE_ERROR);
    // If the failed purchase still counted as in progress, it would block the one that follows.
    EXPECT_FALSE(m_Store->IsPurchaseInProgress());
    // Nothing was paid, so the server must not have been asked to grant the item.
    EXPECT_TRUE(Bodies().empty() || Bodies().back().find("store.purchase_item") == std::string::npos);

    Answer(Concat(R"({"payload":{},"last_payload_ts":)", StartTime, "}")); // the failure's token goes first
    // Its reply is second in the queue. Without the one queued before it, the message about the
    // failure would use up the rewards and this purchase would be left without them.
    const auto bought = BuyWithReply("Gold", R"({"payload":{"rewards":{"items":{"Cur_Hard":-20}},"store_items":{}}})");
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->ErrorReason, Reason::None);
}

/// A platform store that takes every payment at once.
class PayingController : public Harnvik::DummyIAPPurchaseController {
public:
    // Reports success before it returns, so the store is already at the step of telling the server
    // when the call comes back.
    void PurchaseProduct(const std::string& productID, const PurchaseSuccess& onSuccess,
                         const PurchaseFailure&) override {
        onSuccess(Receipt,
                  New<HarnvikProduct>(productID, productID, "USD", 0.99, "$0.99", "tx-98765432", true, true, Receipt));
    }
    // A text that appears nowhere else, so that a search for it in storage or in a request is
    // conclusive.
    static constexpr const char* Receipt = "a-receipt-that-proves-payment";
};

TEST_F(StorePurchaseTest, APaidPurchaseWhoseReplyIsLostIsKeptProtectedAndGrantedAtTheNextSession) {
    // Has to be in place before Buy, or the product would fail with a platform error.
    Director::GetOrCreate<Harnvik::IAPPurchaseManager>()->SetController(New<PayingController>());
    // Cuts the connection on three tries in a row, so the server's answer to a payment that went
    // through never arrives.
    for (int i = 0; i < 3; ++i) m_Server.Enqueue({.Failure = ScriptedServer::Fault::Cut});
    Buy("Gems");
    ASSERT_TRUE(StepUntil([this] { return !m_Store->IsPurchaseInProgress(); }));
    // Takes out the errors that the cut connection is expected to log.
    TakeErrors();
    ASSERT_TRUE(m_Store->HasPendingPurchase());
    // Reads the preference under the key of this account and this store, to see what a restart
    // would find.
    const std::string stored =
        engine::Preferences::GetString(AccountSubstateBase::KeyFor(test::AccountID, TypeOf<AccountStore>()));
    EXPECT_THAT(stored, testing::HasSubstr("pending_purchase"));
    // The pending purchase is stored, but its receipt must not be readable there.
    EXPECT_THAT(stored, testing::Not(testing::HasSubstr(PayingController::Receipt)));

    // The failure's token goes first.
    Answer(Concat(R"({"payload":{},"last_payload_ts":)", Chrono::UtcNowTimestamp(), "}"));
    Answer(R"({"payload":{"rewards":{"items":{"Cur_Hard":80}},"store_items":{}}})");
    // A login makes the store send the pending purchase again, with no action by the player.
    m_Store->UpdateFromServer(*test::MakeLogin({{"Cur_Hard", 100}}));
    ASSERT_TRUE(StepUntil([this] { return !m_Store->HasPendingPurchase(); }));
    // 100 from the login and 80 from the repeated purchase. A second grant would make it 260.
    EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity("Cur_Hard"), 180);
    const std::string resent = Bodies().back();
    EXPECT_THAT(resent, testing::HasSubstr("store.purchase_item"));
    EXPECT_THAT(resent, testing::HasSubstr(PayingController::Receipt));
}

/// A platform store that holds one paid purchase that the game never finished, as after a kill right after the sheet.
class UnfinishedController : public Harnvik::DummyIAPPurchaseController {
public:
    // Offers the same purchase at each call until FinishPurchase has been called, so a store that
    // sends whatever it is handed would send it twice.
    void DeliverUnfinishedPurchases(const PurchaseSuccess& onDelivery) override {
        ++Deliveries;
        if (Finished.empty())
            onDelivery(Receipt, New<HarnvikProduct>("quor.gems.small", "quor.gems.small", "USD", 0.99, "$0.99",
                                                    "tx-killed", true, true, Receipt));
    }
    void FinishPurchase(const std::string& transactionID) override { Finished.push_back(transactionID); }

    static constexpr const char* Receipt = "a-receipt-the-game-never-stored";
    // Counts the calls, including those that hand nothing over because the purchase is finished.
    int Deliveries = 0;
    std::vector<std::string> Finished;
};

TEST_F(StorePurchaseTest, APurchaseThePlatformHandsOverAgainIsSentOnceAndFinishedAfterTheServersAnswer) {
    // Kept in a variable, so that the test can read Finished after the store has worked with the
    // controller.
    const auto controller = New<UnfinishedController>();
    Director::GetOrCreate<Harnvik::IAPPurchaseManager>()->SetController(controller);
    // A single reply is queued, enough for one grant.
    Answer(R"({"payload":{"rewards":{"items":{"Cur_Hard":80}},"store_items":{}}})");
    m_Store->UpdateFromServer(*test::MakeLogin({{"Cur_Hard", 100}}));
    // A second login while the first is out sends nothing more.
    m_Store->UpdateFromServer(*test::MakeLogin({{"Cur_Hard", 100}}));
    EXPECT_TRUE(m_Store->HasPendingPurchase());
    EXPECT_TRUE(controller->Finished.empty()) << "a purchase is finished only once the server has answered";
    // The wait ends once the server's answer has been handled, and only then may the transaction
    // be finished. Finishing it earlier would lose the purchase if the answer never came, as the
    // platform would not offer it again.
    ASSERT_TRUE(StepUntil([this] { return !m_Store->HasPendingPurchase(); }));
    EXPECT_EQ(controller->Finished, std::vector<std::string>{"tx-killed"});
    EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity("Cur_Hard"), 180);
    int sent = 0;
    for (const std::string& body : Bodies()) {
        if (body.find("store.purchase_item") != std::string::npos) {
            // Counts the requests themselves, since a balance of 180 alone would not show a second
            // one that granted nothing.
            ++sent;
            // The platform knows just the product ID, quor.gems.small, so the store has to find
            // the item "Gems" from it.
            EXPECT_THAT(body, testing::HasSubstr(R"("store_item_id":"Gems")")) << body;
        }
    }
    EXPECT_EQ(sent, 1);
}

TEST(StoreSaleTest, TheDiscountIsCutTowardsZero) {
    struct Case {
        int32_t Reference;
        int32_t Current;
        int Percent;
    };
    // Item A costs 150 Cur_Hard by way of dispenser D and Cost_A, and that is the price each
    // reference is compared with.
    test::LoadTables(
        {{"ItemSetData", "ID,GroupID,ItemID,Quantity\nCost_A,Cost_A,Cur_Hard,150"},
         {"ItemDispenserData", "ID,Type,CostItemSetID,SourceID,Variable01,Variable02\nD,Item,Cost_A,,Cur_Soft,1"},
         {"StoreItemData", "ID,ItemDispenserID\nA,D"}});
    // 200 against 150 saves 50 / 200 = 25 percent. 199 saves 49 / 199 = 24.6, shown as 24, so the
    // discount is never overstated. An equal price gives 0.
    for (const Case& c : std::initializer_list<Case>{{200, 150, 25}, {199, 150, 24}, {150, 150, 0}}) {
        const ItemQuantitySaleCostProvider reference("Cur_Hard", c.Reference);
        EXPECT_EQ(StoreMenuUtility::CalculateSaleDiscountPercent(&reference, StoreItemDB::Get("A").Get()), c.Percent)
            << c.Reference;
    }
}

} // namespace
