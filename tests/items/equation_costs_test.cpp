/*
 * Checks that a cost worked out from an equation of the level is either a whole quantity or an
 * exception. One test evaluates the rows of TABLES and the other validates the same TABLES, so a
 * row changed for one can change what the other expects.
 */
#include "items/equation_costs.h"

#include "support/engine_test.h"
#include "support/tables.h"

namespace {

using Equations::EquationException;
using testing::HasSubstr;
using testing::ThrowsMessage;

using EquationCostsTest = EngineTest;

const test::SheetTexts TABLES = {
    {"EquationData", "ID,Source\nSquare,level^2 / 2\nHuge,10^level\nUndefined,sqrt(-level)"},
    {"EquationCostData", R"(ID,GroupID,ItemID,EquationID,Factorialize
        Plain,Cost,Account_Level,Square,F
        Summed,Cost,Account_Level,Square,T
        Huge,Bad,Account_Level,Huge,F
        Undefined,Bad,Gold,Undefined,F
        Lost,Bad,Account_Level,Nothing,F)"},
    {"KeyData", "ID\nAccount_Level\nKey_HLogsForceOn\nKey_AccountBanned"},
    {"KeyCatalogData", "ID,Database\nKeys,KeyDB"},
};

TEST_F(EquationCostsTest, ACostIsAWholeQuantityOrAnError) {
    test::LoadTables(TABLES);
    const auto& costs = *EquationCostDB::GetCollection("Cost");
    EXPECT_EQ(costs[0]->QuantityAtLevel(3), 4);
    EXPECT_EQ(costs[1]->QuantityAtLevel(1), 0);
    // Each level is made whole before it is added: 0 + 2 + 4 gives 6, where 0.5 + 2 + 4.5 would
    // give 7.
    EXPECT_EQ(costs[1]->QuantityAtLevel(3), 6);
    // The sum up to level 3000 is about 4.5 billion, beyond the 32-bit range.
    EXPECT_THAT([&] { costs[1]->QuantityAtLevel(3000); }, ThrowsMessage<EquationException>(HasSubstr("no quantity")));
    for (const auto& bad : *EquationCostDB::GetCollection("Bad")) {
        // Level 10 makes Huge 10^10 and Undefined the root of -10, while Lost has no equation to
        // evaluate.
        EXPECT_THROW(bad->QuantityAtLevel(10), EquationException) << bad->ID();
    }
}

TEST_F(EquationCostsTest, ValidationFindsUnknownItemsAndEquations) {
    EXPECT_EQ(test::ValidateTables(TABLES),
              "EquationCostData: [Undefined] Can't find ItemID: Gold\n"
              "EquationCostData: [Lost,EquationID] = {Nothing} Data.Validate.String.ForeignKeyAttribute Could not find "
              "foreign key in EquationDB");
}

} // namespace
