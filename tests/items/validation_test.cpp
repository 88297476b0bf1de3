/*
 * Feeds deliberately broken item tables to the validator and checks the text it reports. The first
 * test pairs a bad row with a fragment of the expected error, joins the row to its sheet's header
 * and looks for one report line that carries both the row's ID and the fragment. The second loads
 * a sheet by itself and expects the report to name a required row that is absent.
 */
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "support/item_test.h"

namespace {

using ItemValidationTest = EngineTest;

TEST_F(ItemValidationTest, EachKindOfBadRowIsReportedWithItsID) {
    const std::string currencyColumns = "ID,StoreItemID,OutOfResourcesAnalyticsID\n";
    // Looked up with `at`, so a case whose sheet has no header here throws instead of loading a
    // table without columns. The header must end in a newline because the row is appended straight
    // to it.
    const std::map<std::string, std::string> columns{
        {"CurrencyData", currencyColumns},
        {"ItemSetData", test::SetColumns},
        {"FilteredItemData", test::FilterColumns},
        {"ItemTableData", test::LootColumns},
        {"ItemTableRequirementData", test::RequirementColumns},
        {"ItemDispenserData", test::DispenserColumns},
        {"ItemGeneratorData", test::GeneratorColumns},
    };
    // A Row may hold two lines when the fault needs both: Bad contains Other and Other contains
    // Bad, which closes the loop. Cur_TwentyOneLetters_ has 21 characters, hence 1 over the limit
    // of 20.
    const struct {
        const char* Sheet;
        const char* Row;
        const char* Error;
    } cases[] = {
        {"CurrencyData", "Cur_TwentyOneLetters_,,", "is 1 characters over the 20 character limit"},
        {"CurrencyData", "Bad,,Out", "must contain both a valid StoreGroupID and  SubStoreAnalyticsID"},
        {"ItemSetData", "Bad,G,Nope,1", "Can't find Item ID Nope in KeyCatalog or ItemSetDB"},
        {"ItemSetData", "Bad,G,Other,1\nOther,H,Bad,1", "contains itself"},
        {"FilteredItemData", "Bad,MaxLimit,Nope,,", "Cannot find ItemData with ID: Nope"},
        {"ItemTableData", "Bad,T,T,Item,,,T,F,F,1,1,1", "ItemID cannot be empty"},
        {"ItemTableData", "Bad,T,T,Item,Nope,,T,F,F,1,1,1", "ItemID Nope does not exist in any KeyCatalog"},
        {"ItemTableData", "Bad,T,T,FilteredItem,Nope,,T,F,F,1,1,1", "existing FilteredItemData->ID"},
        {"ItemTableData", "Bad,T,T,Table,Nope,,T,F,F,1,1,1", "existing ItemTableData->TableID"},
        {"ItemTableData", "Bad,T,T,Table,T,,T,F,F,1,1,1", "contains itself"},
        {"ItemTableData", "Bad,T,T,Item,Key,Nope,T,F,F,1,1,1", "Couldn't find ItemTableRequirement with ID: Nope"},
        {"ItemTableRequirementData", "Bad,G,DaysSinceInstall,-1,0,", "ReqVar01 must be >= 0"},
        {"ItemTableRequirementData", "Bad,G,DaysSinceInstall,3,2,", "ReqVar02 must >= ReqVar01"},
        {"ItemTableRequirementData", "Bad,G,HasKey,,T,", "ReqVar01 cannot be empty"},
        {"ItemTableRequirementData", "Bad,G,EventKeyRequired,Key,,", "Key does not exist in the EventKeyCatalog"},
        {"ItemDispenserData", "Bad,Item,Nope,Battle,Gone,1,,", "ItemID Gone doesn't exist"},
        {"ItemDispenserData", "Bad,Set,Nope,Battle,S,,,", "CostItemSetID: Nope could not be found"},
        {"ItemDispenserData", "Bad,Item,,Nope,Key,1,,", "Nope"},
        {"ItemDispenserData", "Bad,Table,,Battle,T,0,0,G", "Must have at least 1 Roll"},
        {"ItemDispenserData", "Bad,Table,,Battle,T,1,0,G", "Must have at least 1 Slot"},
        {"ItemDispenserData", "Bad,Table,,Battle,Nope,,,G", "Table ID (Variable01) Nope doesn't exist"},
        {"ItemGeneratorData", "Bad,60,Nope,1,1,Offline", "Nope"},
    };
    for (const auto& [sheet, row, error] : cases) {
        // The key tables make the item ID Key resolvable, so a row such as `Item,Key,Nope` has the
        // missing requirement as its fault and not its item.
        const std::string report = test::ValidateTables({
            {"KeyCatalogData", "ID,Database\nKeys,KeyDB"},
            {"KeyData", "ID\nKey\nAccount_Level\nKey_HLogsForceOn\nKey_AccountBanned"},
            {sheet, columns.at(sheet) + row},
        });
        // The ID is the text before the first comma, so every Row needs one; in a two-line case
        // this picks the first line's ID.
        const std::string_view id(row, std::strchr(row, ','));
        const auto reportsRow = testing::AllOf(testing::HasSubstr(Concat("[", id)), testing::HasSubstr(error));
        // ID and error must meet on the same line, while other lines in the report are tolerated.
        EXPECT_THAT(engine::Split(report, '\n'), testing::Contains(reportsRow));
    }
}

TEST_F(ItemValidationTest, TablesNameTheFirstRequiredRowThatTheyLack) {
    // The dispenser sheet already has CheatMobDrops, so the name expected is the next one lacking,
    // Ad_Revive.
    const std::tuple<const char*, std::string, const char*> cases[] = {
        {"CurrencyData", "ID\nCur_Soft", "Cur_Hard"},
        {"ItemSourceData", "ID\nBattle", "CostBattleStart"},
        {"ItemDispenserData", test::DispenserColumns + "CheatMobDrops,Set,,Battle,S,,,", "Ad_Revive"},
    };
    for (const auto& [sheet, text, missing] : cases) {
        EXPECT_THAT(test::ValidateTables({{sheet, text}}),
                    testing::HasSubstr(Concat("At item with ID ", missing, " is required and was not found")));
    }
}

} // namespace
