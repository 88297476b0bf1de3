/*
 * Checks item dispensers from three sides: local rolls, uses and exchanges that a scripted server
 * answers, and summaries of what a dispenser can give. The fixture loads small tables, logs in
 * with 250 G and records callbacks in a shared Outcome. A server reply is queued with Answer
 * before the attempt that is to receive it; the tests then compare the command sent, the Outcome
 * and the held inventory.
 */
#include "account/account_message.h"
#include "engine/net/reachability.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_probability_summary.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/exchange/exchange_item_data.h"
#include "items/inventory_transaction.h"
#include "items/item_service.h"
#include "items/keys/item_source_data.h"
#include "support/item_test.h"

namespace {

using engine::Json;
using test::ThrowsText;
using testing::ElementsAre;
using testing::Pair;

/// Keeps what a use through the server reports.
struct Outcome : virtual Object {
    void OnApplied(const Ref<InventoryTransaction>& transaction) { Applied.push_back(transaction); }
    void OnResult(const Ref<ItemDispenserResult>& result) { Result = result; }
    void OnDeltas(const Inventory& deltas) { Deltas = deltas; }
    void OnExchange(const Ref<ItemExchangeResult>& result) { Exchange = result; }
    void OnError(RPC::ErrorType, int code) { Errors.push_back(code); }

    // Applied and Errors grow with each call, while Result, Deltas and Exchange keep the last
    // report. An empty Applied means that no inventory update was announced.
    std::vector<Ref<InventoryTransaction>> Applied;
    Ref<ItemDispenserResult> Result;
    Inventory Deltas;
    Ref<ItemExchangeResult> Exchange;
    std::vector<int> Errors;
};

class DispenserTest : public AccountTest {
protected:
    DispenserTest() {
        // Bundle adds up to 5 X and Fixed pays 150 G, so their results can be compared exactly. In
        // Mixed, sure is guaranteed, rare and common compete with weights 1 and 3, gated names
        // Guild, and off is disabled.
        test::LoadStarterTables({{"ItemSetData", test::SetColumns + R"(
                Fee,Price,G,100
                S1,Bundle,X,2
                S2,Bundle,X,3)"},
                                 {"ItemTableData", test::LootColumns + R"(
                gold,Fixed,T,Item,G,,T,F,F,150,150,1
                sure,Mixed,T,Item,X,,T,F,F,1,2,1
                rare,Mixed,T,Item,Y,,F,T,F,1,1,1
                common,Mixed,T,Item,X,,F,T,F,5,5,3
                gated,Mixed,T,Item,Z,Guild,F,T,F,1,1,1
                off,Mixed,F,Item,W,,T,F,F,1,1,1
                outer,Outer,T,Table,Mixed,,T,F,F,1,1,1)"},
                                 {"ItemDispenserData", test::DispenserColumns + R"(
                Item,Item,Price,Battle,Cur_Soft,3,,
                Set,Set,,Battle,Bundle,,,
                Paid,Table,Price,Battle,Fixed,,,Group
                Free,Table,,Battle,Fixed,2,1,Group
                Mixed,Table,,Battle,Mixed,,,Group
                Nested,Table,,Battle,Outer,,,Group)"}});
        LogIn(test::MakeLogin({{"G", 250}}));
        // Listening starts after the login, so Applied holds only later updates and its first
        // element is the test's own transaction.
        AccountMessage::RegisterAction(AccountMessage::Type::InventoryUpdated, Bind(m_Outcome, &Outcome::OnApplied));
    }

    static Ref<ItemDispenserData> Row(std::string_view id) { return ItemDispenserDB::Get(id); }
    static const Inventory& Held() { return QuorAccount::Inventory()->Counts(); }
    // Settles before returning, so callers may read m_Outcome at once. An exception from the
    // service reaches the caller instead.
    void Use(const AsyncDispenserContext& context) {
        m_Items->UseDispenserAsync(context, Bind(m_Outcome, &Outcome::OnResult), Bind(m_Outcome, &Outcome::OnError));
        Settle();
    }

    Ref<ItemService> m_Items = Director::GetOrCreate<ItemService>();
    Ref<Outcome> m_Outcome = New<Outcome>();
};

TEST_F(DispenserTest, ALocalUseRollsAndLeavesTheAccountAlone) {
    const std::tuple<const char*, Inventory, Inventory> cases[] = {
        {"Item", {{"Cur_Soft", 3}}, {{"G", 100}}},
        {"Set", {{"X", 5}}, {}},
        // The cost was never taken off the roll, so it is not added back.
        {"Paid", {{"G", 150}}, {{"G", 100}}},
        {"Free", {{"G", 300}}, {}},
    };
    for (const auto& [id, items, cost] : cases) {
        // The stale entry must vanish: the rewards argument is replaced, not added to.
        Inventory rewards{{"Stale", 1}};
        const auto result = m_Items->UseDispenser(Row(id), rewards);
        EXPECT_EQ(result->GetDeltas(), items) << id;
        EXPECT_EQ(rewards, items) << id;
        EXPECT_EQ(result->GetCosts(), cost) << id;
    }
    EXPECT_THAT(m_Outcome->Applied, testing::IsEmpty());
    EXPECT_THAT([&] { m_Items->UseDispenser("Nope"); }, ThrowsText("Can't find ItemDispenserData with ID: Nope"));
}

TEST_F(DispenserTest, RewardsAreTheServersDeltasWithTheCostAddedBack) {
    // Paid costs 100 G, so -100 becomes 0 and drops out, -50 becomes 50, and -150 leaves -50,
    // which is dropped with a warning. Free has no cost, so its -2 Y stays as it came. Item
    // reports its own 3 Cur_Soft whatever the deltas say, and without a row there are no rewards.
    const std::tuple<Ref<ItemDispenserData>, Inventory, Inventory> cases[] = {
        {Row("Paid"), {{"G", -100}, {"X", 5}}, {{"X", 5}}},
        {Row("Paid"), {{"G", -50}, {"X", 5}}, {{"G", 50}, {"X", 5}}},
        {Row("Paid"), {{"G", -150}}, {}},
        {Row("Free"), {{"X", 5}, {"Y", -2}}, {{"X", 5}, {"Y", -2}}},
        {Row("Item"), {{"Y", 1}}, {{"Cur_Soft", 3}}},
        {nullptr, {{"Y", 1}}, {}},
    };
    // Discards earlier warnings, so that the list checked below comes from these cases alone.
    TakeWarnings();
    for (const auto& [row, deltas, rewards] : cases) EXPECT_EQ(ItemDispenserResult(row, deltas).GetRewards(), rewards);
    EXPECT_THAT(TakeWarnings(), ElementsAre(testing::HasSubstr("negative value for 'G' (value: -50)")));
}

TEST_F(DispenserTest, TheServerIsToldWhichRowsAClientMayAskFor) {
    const Json rows = Json::Parse(ItemDispenserDB::Instance()->OnSerializeServerJson());
    std::string open;
    // Each ID is followed by a space, so the searches match whole IDs. Set and Free would break
    // the expected start if they were open.
    for (const Json& row : rows.Items()) open += row.At("AllowRPC").AsBool() ? row.At("ID").AsString() + " " : "";
    // The generated dispensers come with the tables: the consumables' activations, then those of outfits and talents.
    EXPECT_THAT(open, testing::StartsWith("Item Paid Mixed Nested Cons_Whetstone_Dispenser Cons_Tonic_Dispenser "));
    EXPECT_THAT(open, testing::HasSubstr(" Orvane0102TalUpDsp "));
    // Index 3 is Free, the fourth row of the fixture's table. Blank cells are sent as empty
    // strings and numbers as text.
    EXPECT_EQ(rows.Items().at(3), Json::Parse(R"({"ID":"Free","AllowRPC":false,"Type":"Table","CostItemSetID":"",
        "Variable01":"Fixed","Variable02":"2","Variable03":"1","Variable04":"Group"})"));
}

TEST_F(DispenserTest, AServerUseAppliesTheReplyUnderTheDispensersName) {
    Answer(R"({"payload":{"rewards":{"items":{"G":-100,"Cur_Soft":3}}}})");
    Use(AsyncDispenserContext("Item", New<ExchangeAnalyticsContext>("screen", "row", "T")));

    EXPECT_EQ(Commands().at(0).At("payload").Dump(), R"({"dispenser_id":"Item"})");
    // 250 G less the 100 paid leaves 150. In the rewards the cost is added back, which cancels the
    // -100.
    EXPECT_EQ(Held(), (Inventory{{"G", 150}, {"Cur_Soft", 3}}));
    EXPECT_EQ(m_Outcome->Result->GetRewards(), (Inventory{{"Cur_Soft", 3}}));
    EXPECT_EQ(m_Outcome->Applied.at(0)->SourceOrDispenserID, "Item");
    EXPECT_EQ(m_Outcome->Applied.at(0)->ResourceAnalyticsContext->OverrideTransactionID(), "T");
}

TEST_F(DispenserTest, BadRequestsAreRefusedBeforeAnythingIsSent) {
    EXPECT_THAT([&] { Use(AsyncDispenserContext("Nope")); },
                ThrowsText("ItemDispenser 'Nope' does not exist in Data!"));
    // One unknown ID refuses the whole batch, even beside a valid one, and so does a null source.
    EXPECT_ANY_THROW(m_Items->UseMultipleDispensersAsync({{"Item", "Nope"}, ItemSourceData::Battle()}));
    EXPECT_ANY_THROW(m_Items->UseMultipleDispensersAsync({{"Item"}, nullptr}));
    // Gives a request that was queued in spite of the exception time to go out before the commands
    // are checked.
    Settle();
    EXPECT_THAT(Commands(), testing::IsEmpty());
}

TEST_F(DispenserTest, SeveralDispensersMakeOneTransaction) {
    Answer(R"({"payload":{"rewards":{"items":{"X":7}}}})");
    m_Items->UseMultipleDispensersAsync({{"Set", "Mixed"}, ItemSourceData::MailReward()},
                                        Bind(m_Outcome, &Outcome::OnDeltas));
    Settle();
    EXPECT_EQ(m_Outcome->Deltas, (Inventory{{"X", 7}}));
    // The transaction carries the source's name here, where a single use carries the dispenser's
    // ID.
    EXPECT_EQ(m_Outcome->Applied.at(0)->SourceOrDispenserID, "MailReward");
}

TEST_F(DispenserTest, AnExchangeIsSentAgainUntilItSucceeds) {
    // The network stays unreachable until the first error is reported. ExchangeItemAsync is called
    // once, so the later success has to come from a repeated attempt.
    engine::OverrideReachability(engine::NetworkReachability::NotReachable);
    m_Items->ExchangeItemAsync(
        ExchangeItemContext::CreateIAPItemExchangeContext(
            DataBin::Create<ExchangeItemData>("GToX"), ItemSourceData::OneClickExchange(), 50, "u", "T", "sub", "iap"),
        Bind(m_Outcome, &Outcome::OnExchange), Bind(m_Outcome, &Outcome::OnError));
    ASSERT_TRUE(StepUntil([&] { return !m_Outcome->Errors.empty(); }));

    // The reply is queued before the network returns, since the next attempt may go out as soon as
    // it does.
    Answer(R"({"payload":{"rewards":{"items":{"G":-50,"X":1}}}})");
    engine::OverrideReachability(std::nullopt);
    ASSERT_TRUE(StepUntil([&] { return m_Outcome->Exchange != nullptr; }));
    EXPECT_EQ(Commands().back().At("payload").Dump(), R"({"exchange_id":"GToX","qty":50})");
    EXPECT_EQ(Held(), (Inventory{{"G", 200}, {"X", 1}}));
    EXPECT_EQ(m_Outcome->Exchange->Transaction->IapTransactionID, "iap");
    EXPECT_EQ(m_Outcome->Exchange->Transaction->ResourceAnalyticsContext->SubContext(), "sub");
    TakeErrors();
}

TEST_F(DispenserTest, ASummaryListsWhatEachSourceCanGive) {
    // With true the gated row is left out, which leaves sure, rare and common; with false it
    // counts too. The disabled row is in neither.
    const auto table = Row("Mixed")->GetSummary(true);
    ASSERT_EQ(table->Count(), 3);
    EXPECT_EQ(Row("Mixed")->GetSummary(false)->Count(), 4);
    EXPECT_TRUE(table->GetEntry(0).IsGuaranteed());
    EXPECT_FALSE(table->GetEntry(1).IsGuaranteed());
    // This source is already listed, so the call adds nothing: Again turns up in neither the
    // ranges nor the chances below.
    table->AddSource(table->GetEntry(0).Source(), {{"Again", MinMax::One}});

    ItemRanges ranges;
    table->FlattenItems(ranges);
    // X sums the 1 to 2 of sure and the 5 of common to 6 to 7, although common may not be drawn.
    EXPECT_THAT(ranges, ElementsAre(Pair("X", MinMax(6, 7)), Pair("Y", MinMax::One)));
    const auto chances = table->CreateProbabilitySummary();
    EXPECT_EQ(chances->GetProbability("Z"), 0);
    // Y weighs 1 against the 3 of common, so its chance is 1 / 4 = 0.25; the weight of gated does
    // not count. The disabled W is listed with 0, while Z is not listed and merely reads as 0.
    EXPECT_THAT(chances->FilterProbabilities([](const std::string& id) { return id != "X"; }),
                ElementsAre(Pair("Y", 0.25), Pair("W", 0)));

    Inventory least;
    Row("Set")->GetSummary(true)->FlattenItemsToMinValue(least);
    EXPECT_EQ(least, (Inventory{{"X", 5}}));
    EXPECT_EQ(Row("Set")->GetSummary(true)->CreateProbabilitySummary()->GetProbability("X"), 1);
    EXPECT_EQ(Row("Item")->GetSummary(true)->GetCosts(), (Inventory{{"G", 100}}));
    EXPECT_THAT([] { ItemDispenserSetSummary("Mixed"); }, ThrowsText("Dispenser is not of Type Set: Mixed"));
}

TEST_F(DispenserTest, ASummaryOfRolledLootKeepsEveryPayout) {
    const ItemDispenserDataResultInstanceSummary summary(Row("Free")->CreateResultInstance());
    ItemRanges ranges;
    summary.FlattenItems(ranges);
    // Both payouts of 150 count although they come from the same table row, and a finished roll
    // has a range with equal ends.
    EXPECT_THAT(ranges, ElementsAre(Pair("G", MinMax(300))));
    EXPECT_TRUE(summary.GetEntry(1).IsGuaranteed());
    // After the roll nothing is left to chance, so a request for odds throws.
    EXPECT_ANY_THROW(summary.CreateProbabilitySummary());
}

} // namespace
