/*
 * Covers the exchange table apart from its popups: the arithmetic of a row, its JSON for the
 * server, the lookups by item and the validation of bad rows. Each test loads a small table of its
 * own, so expected IDs and amounts can be worked out from the rows beside them. A ratio states how
 * many output items one input item gives.
 */
#include "engine/base/json.h"
#include "items/exchange/exchange_item_data.h"
#include "support/item_test.h"
#include "support/tables.h"

namespace {

using ExchangeTest = EngineTest;

// The last two columns may stay empty, which is why the rows below end in commas.
const std::string ExchangeColumns = "ID,InItemID,OutItemID,InToOutRatio,ExchangeItemKeyID,MaxInAmount\n";

TEST_F(ExchangeTest, QuantitiesFollowTheRatioAsItWasWritten) {
    test::LoadTables({{"ExchangeItemData", ExchangeColumns + R"(
        Half,Cur_Hard,Cur_Soft,0.5,,
        Ten,Cur_Hard,Cur_Energy,10,,
        Seven,Cur_Soft,Cur_Energy,0.7,,)"}});
    // The loop binds these fields by position, so their order must match the names in its
    // structured binding.
    const struct {
        const char* Row;
        int32_t NeededOut, NeededIn, In, Out;
    } cases[] = {
        {"Half", 7, 14, 5, 2},
        {"Ten", 7, 1, 3, 30},
        // 0.7f lies below 0.7, but ten of them still give seven.
        {"Seven", 7, 10, 10, 7},
    };
    for (const auto& [row, neededOut, neededIn, in, out] : cases) {
        const Ref<ExchangeItemData> exchange = ExchangeItemDB::GetOrDefault(row);
        ASSERT_TRUE(exchange) << row;
        // The input needed is rounded up and the output down. With Half, 5 in give 2.5 and so 2;
        // with Ten, 7 out need 0.7 and so 1.
        EXPECT_EQ(exchange->CalculateNeededInQuantity(neededOut), neededIn) << row;
        EXPECT_EQ(exchange->CalculateOutQuantity(in), out) << row;
    }
}

TEST_F(ExchangeTest, TheServersCopyLeavesOutTheAlternativeTooltips) {
    test::LoadTables({{"ExchangeItemData",
                       "ID,InItemID,OutItemID,InToOutRatio,ExchangeItemKeyID,MaxInAmount,InAlternativeTooltipTitle,"
                       "InAlternativeTooltipDescription,OutAlternativeTooltipTitle,OutAlternativeTooltipDescription\n"
                       "Half,Cur_Hard,Cur_Soft,0.5,,40,In_T,In_D,Out_T,Out_D"}});
    EXPECT_EQ(ExchangeItemDB::GetOrDefault("Half")->InAlternativeTooltipTitle(), "In_T") << "the client keeps them";
    // The content build writes a table's own form where it has one, and its rows as they are otherwise.
    const Ref<ExchangeItemDB> table = ExchangeItemDB::Instance();
    const auto custom = Cast<IOverrideExcelToJsonSerialization>(table);
    // Both sides are parsed before they are compared, so spacing does not matter. The empty
    // ExchangeItemKeyID is still expected as a field.
    EXPECT_EQ(engine::Json::Parse(custom ? custom->OnSerializeServerJson() : table->SerializeDefaultServerJson()),
              engine::Json::Parse(R"([{"ID":"Half","InItemID":"Cur_Hard","OutItemID":"Cur_Soft","InToOutRatio":0.5,
                  "ExchangeItemKeyID":"","MaxInAmount":40}])"));
}

TEST_F(ExchangeTest, LooksUpRowsByTheirItems) {
    test::LoadTables({{"ExchangeItemData", ExchangeColumns + R"(
        A,Cur_Hard,Cur_Soft,10,,
        B,Cur_Hard,Cur_Energy,0.2,,
        C,Cur_Energy,Cur_Soft,3,,)"}});
    Ref<ExchangeItemData> row;
    EXPECT_TRUE(ExchangeItemDB::TryGetHardCurrencyExchange("Cur_Energy", row));
    EXPECT_EQ(row->ID(), "B");
    // The two lookups use the ID at opposite ends: above, Cur_Energy is what Cur_Hard buys (B),
    // while here it is what is paid to get Cur_Soft (C).
    EXPECT_TRUE(ExchangeItemDB::TryGetSoftCurrencyExchange("Cur_Energy", row));
    EXPECT_EQ(row->ID(), "C");
    EXPECT_FALSE(ExchangeItemDB::TryGetCurrencyExchange("", "Cur_Soft", row));
    // The failed lookup has cleared the row, which still held C from the call before.
    EXPECT_FALSE(row);
    EXPECT_TRUE(ExchangeItemDB::IsCurrencyExchangable("Cur_Energy"));
    // Being the output of A and C is not enough; Cur_Energy passes because C takes it as input.
    EXPECT_FALSE(ExchangeItemDB::IsCurrencyExchangable("Cur_Soft"));
    EXPECT_FALSE(ExchangeItemDB::IsCurrencyExchangable(""));

    OrderedMap<Ref<ExchangeItemData>, int32_t> exchanges;
    // One item with an exchange is enough for success, and Cur_Revive, which has none, is left out
    // of the result.
    EXPECT_TRUE(ExchangeItemDB::TryGetHardCurrencyExchanges({{"Cur_Soft", 40}, {"Cur_Revive", 1}}, exchanges));
    ASSERT_EQ(exchanges.size(), 1u);
    EXPECT_EQ(exchanges.begin()->first->ID(), "A");
    // The value is the amount wanted, 40 Cur_Soft, and not the 4 Cur_Hard that row A would take
    // for it.
    EXPECT_EQ(exchanges.begin()->second, 40);
    EXPECT_FALSE(ExchangeItemDB::TryGetHardCurrencyExchanges({{"Cur_Revive", 1}}, exchanges));
}

TEST_F(ExchangeTest, ValidationNamesTheBadRow) {
    // The last case needs two rows, since neither is wrong alone; the error names the later one,
    // Bad, as the duplicate.
    const struct {
        const char* Rows;
        const char* Error;
    } cases[] = {
        {"Bad,Nope,Cur_Soft,1,,", "Invalid item id: Nope"},
        {"Bad,Cur_Hard,Nope,1,,", "Invalid item id: Nope"},
        {"Bad,Cur_Soft,Cur_Soft,1,,", "In and Out ID's must be different"},
        {"Bad,Cur_Hard,Cur_Soft,0,,", "InToOutRatio must be > 0"},
        {"Good,Cur_Hard,Cur_Soft,1,,\nBad,Cur_Hard,Cur_Soft,2,,",
         "OutItemID Bad can only have one exchange with InItemID Cur_Hard"},
    };
    for (const auto& [rows, error] : cases) {
        // The catalog and currency tables let the good IDs resolve, so that Nope is the unknown
        // one.
        const std::string report = test::ValidateTables({
            {"KeyCatalogData", "ID,Database\nCurrencies,CurrencyDB"},
            {"CurrencyData", "ID\nCur_Soft\nCur_Hard"},
            {"ExchangeItemData", ExchangeColumns + rows},
        });
        EXPECT_THAT(report, testing::HasSubstr(error)) << rows;
    }
}

} // namespace
