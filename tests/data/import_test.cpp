/*
 * Feeds sheets written as CSV text through the import and compares either the resulting tables or
 * the validation report. LoadTables fills the databases, which are then read through their DB
 * classes; ValidateTables returns the report as one string, empty when nothing is wrong. Rows pass
 * through cell conversion, attribute checks, import hooks and data sources that generate further
 * rows, and the tests cover the order among these steps as well as the wording of each error. The
 * last test uses the report builder on its own, without tables.
 */
#include "data/authoring/data_validation_util.h"
#include "engine/base/strings.h"
#include "support/engine_test.h"
#include "support/kitchen_tables.h"
#include "support/tables.h"

namespace kitchen {
namespace {

using ImportTest = EngineTest;

TEST_F(ImportTest, ConvertsCellsAndKeepsDefaultsForBlankOnes) {
    // The quoted cell follows the CSV rules: it contains a comma, and each doubled quote stands
    // for one. The Note column is present, yet the field Note stays empty.
    test::LoadTables({{"FruitData", R"(ID,Price,Ripeness,Fresh,Taste,Code,Stones,Note
        fig,2.9,0.25,TRUE,Sweet,"a,""b""",3,ignored
        sloe,-0.5,1e-1,f,Sour,,,
        plum,,,,,,,)"}});
    const auto describe = [](const char* id) {
        const FruitData& fruit = *FruitDB::Get(id);
        return Format("{0} {1} {2} {3} {4} {5}{6}", fruit.m_Price, fruit.m_Ripeness, fruit.m_Fresh, fruit.m_Taste,
                      fruit.m_Label, fruit.m_Pips, fruit.Note);
    };
    // The price is rounded down, 2.9 to 2 and -0.5 to -1, so it is not merely cut towards zero.
    // The code is put in upper case and the import adds the "!", which it does for blank codes
    // too. The column Stones fills m_Pips.
    EXPECT_EQ(describe("fig"), R"(2 0.25 True Sweet A,"B"! 3)");
    EXPECT_EQ(describe("sloe"), "-1 0.1 False Sour ! -1");
    // Blank cells leave each field at its default, here 1, 0, false, Plain and -1.
    EXPECT_EQ(describe("plum"), "1 0 False Plain ! -1");
}

TEST_F(ImportTest, HooksAndSourcesSeeFinishedTablesWhateverTheOrderOfTheirNames) {
    // Var01 has no fixed meaning: for a Peel row it is a fruit's ID, for a Wait row a time. Each
    // Type has its own class, which decides how the cell is read.
    test::LoadTables({{"FruitData", "ID,Code,Taste\nlime,l,Sour\nfig,f,Sweet"},
                      {"SpiceData", "ID,Shelf\nsalt,A"},
                      {"StepData", R"(ID,Recipe,Type,Var01
                          1,Jam,Peel,fig
                          2,Tea,Wait,03/04/2025 5:06:07 PM
                          3,Jam,Peel,lime)"}});
    // Rows are listed by recipe, in the order in which the recipes first appear, so row 3 of Jam
    // comes before row 2 of Tea.
    EXPECT_EQ(IDs(RecipeDB::GetValues()), "1 3 2");
    // The labels already carry the "!" of the fruit import, so the recipe's hook ran after the
    // fruits were finished.
    EXPECT_EQ(RecipeDB::GetCollection("Jam")->m_Labels, "F!L!");
    // The month comes first in the sheet, so 03/04 is the fourth of March.
    EXPECT_EQ(Cast<WaitData>((*RecipeDB::GetCollection("Tea"))[0])->m_Until, "2025-03-04T17:06:07");
    // A generated spice follows those of the sheet. Lime, the Sour fruit, yields one; the Sweet
    // fig does not.
    EXPECT_EQ(IDs(SpiceDB::GetValues()), "salt limeZest");
    // The audit counts 2, so it ran after the generated row had been added.
    EXPECT_EQ(AuditDB::Get("Audit")->m_Spices, 2);
}

TEST_F(ImportTest, ReportsEachBadSheetExactly) {
    struct Case {
        const char* Sheet;
        std::string Text;
        const char* Report;
    };
    // Ripeness and Code are in the header because attributes on their fields demand the columns;
    // the cases that drop one of them show the error.
    const std::string fruit = "ID,Price,Ripeness,Code";
    // Starts with a valid Wait row, because every type of step must occur at least once in the
    // data. Cases that are about something else add a Peel row to satisfy that.
    const std::string steps = "ID,Recipe,Type,Var01\nw,Jam,Wait,2025-01-01\n";
    // An empty report marks a valid sheet: 1.000005 passes a maximum of 1 where 1.0001 does not,
    // so the range check has a small tolerance. Enum cells match by exact name, neither by number
    // nor in another case. A column starting with an underscore is skipped without complaint. The
    // row numbers in the ID errors count the header as row 1, whereas the errors about Type quote
    // the row's ID.
    const Case cases[] = {
        {"FruitData", fruit + "\nfig,1,1.000005,", ""},
        {"FruitData", fruit + "\nfig, 5,,", "[fig,Price] = { 5} String starts or ends with a space"},
        {"FruitData", fruit + "\nfig,NaN,,", "[fig,Price] = {NaN} Cannot convert value to type int"},
        {"FruitData", fruit + "\nfig,2147483648,,", "[fig,Price] = {2147483648} Cannot convert value to type int"},
        {"FruitData", fruit + "\nfig,,\"0,5\",", "[fig,Ripeness] = {0,5} Cannot convert value to type float"},
        {"FruitData", fruit + ",Fresh\nfig,,,,yes", "[fig,Fresh] = {yes} Cannot convert value to type bool"},
        {"FruitData", fruit + ",Taste\nfig,,,,sour", "[fig,Taste] = {sour} Cannot convert value to type kitchen.Taste"},
        {"FruitData", fruit + ",Taste\nfig,,,,1", "[fig,Taste] = {1} Cannot convert value to type kitchen.Taste"},
        {"FruitData", fruit + ",Sizes\nfig,,,,1",
         "[fig,Sizes] = {1} std.vector<int, std.allocator<int> > is not a supported data value type (maybe you are "
         "missing the ForeignKey attribute)"},
        {"FruitData", fruit + "\nfig,0,,", "[fig,Price] = {0} Data.Validate.Int.MinAttribute Min: 1"},
        {"FruitData", fruit + "\nfig,,1.0001,",
         "[fig,Ripeness] = {1.0001} Data.Validate.Float.RangeAttribute Min: 0 Max: 1"},
        {"FruitData", fruit + ",Prise,_Notes\nfig,,,,3,cheap", "No field or import function reads the column 'Prise'"},
        {"FruitData", fruit + "\nfig,,,\nfig,,,", "[fig] Row 3 has the ID of an earlier row"},
        {"FruitData", fruit + "\n,2,,", "Row 2 has no ID"},
        {"FruitData", fruit + "\nfig,,,a,b", "[fig] The cell {b} is in a column without a name"},
        {"FruitData", fruit + ",Code", "There are two columns named 'Code'"},
        {"FruitData", "Name\nfig", "Must have a column named 'ID'"},
        {"FruitData", "ID,Price,Ripeness\nfig,,",
         "m_Code of FruitData has [Data.Import.String.ToUpperAttribute] but there is no column Code in sheet "
         "FruitData"},
        {"FruitData", "ID,Price,Code\nfig,,",
         "m_Ripeness of FruitData has [Data.Validate.Float.RangeAttribute] but the sheet has no column Ripeness; add "
         "it, or give the attribute a column override name"},
        {"Fruits", "ID", "No table reads this sheet of the workbook ''"},
        {"SpiceData", "ID,Shelf\nsalt,",
         "[salt,Shelf] = {} Data.Validate.String.NonEmptyAttribute This field cannot be left blank"},
        {"StepData", "ID,Recipe\n1,Jam", "Must have a column named 'Type'"},
        {"StepData", steps + "1,Jam,Boil,", "Row 1 has Type 'Boil', but no class of that name exists"},
        {"StepData", steps + "1,Jam,Spice,",
         "Row 1 has Type 'Spice', but its class SpiceData is not the StepData that the table requires"},
        {"StepData", steps,
         "Data Type PeelData was not found in data. Ensure all possible data types are used, include dummy data if "
         "required."},
        {"StepData", steps + "1,Jam,Peel,fig\n2,Jam,Wait,soon",
         "[2,Var01] = {soon} Data.Import.String.DateTimeAttribute Invalid Date Time format"},
        {"StepData", steps + "1,Jam,Peel,kiwi",
         "[1,Var01] = {kiwi} Data.Validate.String.ExistsInCatalogAttribute ID 'kiwi' does not exist in Catalog "
         "'FoodCatalogData'"},
        {"StepData", steps + "1,Jam,Peel,salt",
         "[1,Var01] = {salt} Data.Validate.String.ExistsInCatalogAttribute Catalog must contain data of type "
         "'FruitData' but instead found data with type 'SpiceData'"},
    };
    for (const Case& bad : cases) {
        // A valid set of sheets, made anew for each case so that the one replaced below is the
        // only source of errors.
        test::SheetTexts sheets{{"FoodCatalogData", "ID,Database\nSpices,SpiceDB\nFruit,FruitDB"},
                                {"FruitData", fruit + "\nfig,,,"},
                                {"SpiceData", "ID,Shelf\nsalt,A"}};
        // Replaces a default sheet, or adds one that has no default, such as StepData.
        sheets[bad.Sheet] = bad.Text;
        // The whole report is compared, so a bad cell must lead to one error and no further ones.
        // Only the first character of the expected text is tested to tell an empty one.
        EXPECT_EQ(test::ValidateTables(sheets), *bad.Report ? Concat(bad.Sheet, ": ", bad.Report) : "") << bad.Text;
    }
}

TEST_F(ImportTest, ReportsCatalogRowsThatNameNoMember) {
    // The two rows fail differently: the first name leads to no database at all, the second to one
    // that exists but is not a catalog.
    const std::string report = test::ValidateTables({{"FoodCatalogData", "ID,Database\nA,NoSuchDB\nB,RecipeDB"}});
    // Only the end is compared; other errors may stand before these two.
    EXPECT_THAT(
        report,
        testing::EndsWith(
            "FoodCatalogData: [A] Has null data base, it must have been corrupted and not serialized correctly\n"
            "FoodCatalogData: [B] RecipeDB must implement the IDataCatalog interface"));
    // The errors logged on the way are not compared, just taken out of the log.
    TakeErrors();
}

TEST_F(ImportTest, ASourceMustDeclareExactlyWhatItReads) {
    // Replaces the whole list, so FruitDB, which the source reads, is missing, and RecipeDB, which
    // it does not read, is declared.
    ZestDataSource::Dependencies() = {&TypeOf<RecipeDB>()};
    const std::string undeclared =
        "ZestDataSource: [Requires Code] Accessed FruitDB during data generation which is not listed as a dependency. "
        "Make sure AddDependencies() is filled out properly.";
    // Without tables only the undeclared read is reported. Once there is a Sour fruit, the unused
    // dependency is reported as well, after it.
    EXPECT_EQ(test::ValidateTables({}), undeclared);
    EXPECT_THAT(
        test::ValidateTables({{"FruitData", "ID,Price,Ripeness,Code,Taste\nlime,,,,Sour"}}),
        testing::StartsWith(undeclared + "\nZestDataSource: [Requires Code] RecipeDB is marked as a dependency but"));
}

TEST(ValidationReportTest, GroupsErrorsAndCutsALongSummary) {
    using Report = DataValidationUtil;
    // The arguments before the message narrow down the place: sheet, row and column, then sheet
    // and row, then sheet alone, then none. An error without a sheet is filed under Misc.
    Report::Raise("S", "r1", "c", "first");
    Report::Raise("S", "r2", "third");
    Report::Raise("S", "r1", "second");
    // Errors raised from here on belong to Live, while the three earlier ones stay under Base.
    Report::SetVariant("Live");
    Report::Raise("loose");
    // Only the current variant is asked, so the errors of S under Base do not count.
    EXPECT_FALSE(Report::HasErrors("S"));
    EXPECT_EQ(Report::BuildSummaryReport(),
              "Validation failed with 4 errors:\n\nBase-S errors: 3\nLive-Misc errors: 1\n");
    // Errors of one row are brought together: "second" was raised after "third" but stands with
    // the other error of r1.
    EXPECT_EQ(Report::BuildFullReport(),
              "Validation failed with 4 errors:\nBase\n   S\n      [r1,c] first\n      [r1] second\n      [r2] "
              "third\n\nLive\n   Misc\n      loose\n\n");

    const auto summaryWithSheetOf = [](size_t length) {
        // Drops the errors of the call before, so that each summary has exactly one.
        Report::Flush();
        Report::Raise(std::string(length, 's'), "error");
        return Report::BuildSummaryReport();
    };
    // The fixed text around the sheet's name takes 50 characters, so 1550 more reach the limit of
    // 1600 exactly and nothing is cut.
    EXPECT_EQ(summaryWithSheetOf(1550).size(), 1600u);
    // One character more and the text is cut after 1600: the final line break is lost, the count
    // "1" is the last character kept, and the marker is added beyond the limit.
    EXPECT_EQ(summaryWithSheetOf(1551).substr(1599), "1<truncated...>");
}

} // namespace
} // namespace kitchen
