/*
 * Builds data packs from a small set of CSV sheets and reads the output back the way the game and
 * the server do. The fixture owns a source folder filled from SOURCES. A test builds it, then Load
 * opens a variant's bundle and hands its tables to DBManager, from where static look-ups such as
 * FruitDB::Get answer. A build must therefore come before Load, and Load before any look-up, and a
 * later Load replaces what the earlier one set. Failing builds are judged by the exact text of
 * their errors.
 */
#include "apps/content/tables/table_project.h"
#include "data/authoring/data_validation_util.h"
#include "data/requirements/requirement_db.h"
#include "data/tables/db_master.h"
#include "engine/assets/asset_bundle.h"
#include "engine/base/json.h"
#include "support/engine_test.h"
#include "support/kitchen_tables.h"
#include "support/source_folder.h"

namespace kitchen {
namespace {

using engine::Json;
using test::SourceFolder;
using testing::ElementsAre;
using testing::HasSubstr;

/// "AWholeSale" ends like "Sale" and is listed before it.
const SourceFolder::Files SOURCES = {
    {"tables/StaticDataConfig.json", R"({"ServerDataSheetNames": ["FruitData"]})"},
    {"tables/Base/Pantry/FruitData.csv", "ID,Price,Ripeness,Code,Taste\nfig,3,0.5,f,Sweet\nplum,4,,p,\n"},
    {"tables/Base/Pantry/SpiceData.csv", "ID,Shelf\nsalt,A\nfig,A\n"},
    {"tables/Base/Pantry/FoodCatalogData.csv", "ID,Database\nFruit,FruitDB\nSpices,SpiceDB\n"},
    {"tables/Base/Pantry/_Notes.csv", "not a table"},
    {"tables/Base/Book/StepData.csv", "ID,Recipe,Type,Var01\n1,Jam,Peel,fig\n2,Jam,Wait,2025-01-02\n"},
    {"tables/Variants/AWholeSale/README.md", ""},
    {"tables/Variants/Summer/Pantry/FruitData.csv", "Op,ID,Price,Ripeness,Code,Taste\n+,lime,2,,l,Sour\n-,plum\n"},
    {"tables/Variants/Summer/Sale/Pantry/FruitData.csv", "Op,ID,Price,Code\nx,fig,1,\"\"\"\"\n"},
    {"tables/Variants/Summer/Sale/Book/OrderRule.csv", "Op,ID,Type,Variable01\n+,Fruit,IsFruit,\n+,Other,Not,Fruit\n"},
    {"tables/Variants/Summer/_Draft/Deeper/Pantry/FruitData.csv", "broken"},
};

class PackTablesTest : public EngineTest {
protected:
    /// Loads a variant from its bundle, as the game does.
    void Load(const std::string& variant) const {
        // The path takes only the variant's own name, not its parents, so "Sale" finds its bundle
        // although its sources lie under Summer.
        const auto file =
            m_Folder.Output() / "host/Android/AndroidDataABM" / StaticDataConfig::GetVariantAssetBundleName(variant);
        const auto master = engine::AssetBundle::LoadFromFile(file)->LoadAsset<DBMasterSO>(
            StaticDataConfig::GetVariantDBMasterName(variant));
        // DBManager is shared by the whole process, so look-ups answer for the variant that was
        // initialised last.
        DBManager::Initialize(variant, master->DataSOs());
    }

    // The path is relative to the server output and includes the extension, for example
    // "Base/FoodCatalogData.json".
    Json ServerFile(const std::string& path) const {
        return Json::Parse(engine::ReadTextFile(m_Folder.Output() / "server" / path));
    }

    // Starts from SOURCES for each test, so files that one test adds or breaks do not reach the
    // next.
    SourceFolder m_Folder{SOURCES};
};

TEST_F(PackTablesTest, SheetsBecomeBundlesThatAnswerLookUps) {
    m_Folder.MustBuild();
    Load("Base");
    EXPECT_EQ(IDs(FruitDB::GetValues()), "fig plum");
    EXPECT_EQ(RequirementDB::GetCollections().size(), 0u);
    // No sheet holds limeZest. It appears below only in Sale, where Summer has added the row lime.
    EXPECT_FALSE(FoodCatalog::CatalogContains("limeZest"));

    Load("Sale");
    // Sale is Base changed by Summer and then by its own sheet. Base has fig and plum, Summer adds
    // lime and removes plum, and Sale only changes cells of fig, which leaves fig and lime.
    EXPECT_EQ(IDs(FruitDB::GetValues()), "fig lime");
    // Base gives fig the price 3 and Sale's x row replaces it with 1.
    EXPECT_EQ(FruitDB::Get("fig")->m_Price, 1);
    EXPECT_EQ(FruitDB::Get("fig")->m_Label, "F!");
    EXPECT_EQ(FoodCatalog::GetFromCatalog<SpiceData>("limeZest")->m_Shelf, "Zest");
    EXPECT_EQ(RecipeDB::GetCollection("Jam")->m_Labels, "F!");
    // The Type cell of a step picks the class of its row: the second Jam step has Type Wait and so
    // becomes a WaitData.
    EXPECT_TRUE(Is<WaitData>((*RecipeDB::GetCollection("Jam"))[1]));
    // Other is Not applied to the rule Fruit. A fig passes IsFruit, so Other must be false.
    EXPECT_FALSE(OrderRuleDB::Get("Other")->Evaluate({FruitDB::Get("fig")}));
    // The sources have not changed since the first build, so a second one must find nothing to
    // write.
    EXPECT_TRUE(m_Folder.MustBuild().Written.empty());
}

// The loaded tables must not depend on the bundle still holding them: once handed to DBManager
// they keep answering after the bundle has dropped the table assets and the master.
TEST_F(PackTablesTest, TablesAnswerOnceTheirBundleForgetsTheirAssets) {
    m_Folder.MustBuild();
    const auto bundle = engine::AssetBundle::LoadFromFile(m_Folder.Output() / "host/Android/AndroidDataABM" /
                                                          StaticDataConfig::GetVariantAssetBundleName("Sale"));
    const std::string name = StaticDataConfig::GetVariantDBMasterName("Sale");
    const auto master = bundle->LoadAsset<DBMasterSO>(name);
    DBManager::Initialize("Sale", master->DataSOs());
    for (const Ref<DBSO>& asset : master->DataSOs()) {
        // Only assets that are tables are forgotten; other entries of the master stay in the
        // bundle.
        if (Is<DBBase>(asset)) bundle->Forget(*asset);
    }
    bundle->Forget(*master);
    EXPECT_EQ(IDs(FruitDB::GetValues()), "fig lime");
    EXPECT_EQ(RecipeDB::GetCollection("Jam")->m_Labels, "F!");

    // Asked for again, the master is built anew, with tables of its own.
    const auto again = bundle->LoadAsset<DBMasterSO>(name);
    ASSERT_TRUE(again);
    // The first master is still held here, so a different pointer means a new object and not a
    // reused address.
    EXPECT_NE(again, master);
    EXPECT_NE(again->DataSOs(), master->DataSOs());
    DBManager::Initialize("Sale", again->DataSOs());
    EXPECT_EQ(FruitDB::Get("fig")->m_Price, 1);
}

TEST_F(PackTablesTest, WritesServerFilesForEachVariant) {
    m_Folder.MustBuild();
    // Server files are filed under the variant's bare name, without Summer in the path. Fig is the
    // first row of Base and keeps that place.
    const Json fig = ServerFile("Variants/Sale/FruitData.json").Items().at(0);
    EXPECT_EQ(fig.At("ID"), Json("fig"));
    EXPECT_EQ(fig.At("Price"), Json(1));
    // Sale's sheet has no Taste column, so the cell keeps Base's value while Price comes from
    // Sale.
    EXPECT_EQ(fig.At("Taste"), Json("Sweet"));
    // The catalog sheet lists databases, but the server gets the rows inside them. Fig is in both
    // FruitData and SpiceData and is written once, with the type of the database listed first.
    EXPECT_EQ(ServerFile("Base/FoodCatalogData.json").Dump(),
              R"([{"ID":"fig","Type":"FruitData"},{"ID":"plum","Type":"FruitData"},{"ID":"salt","Type":"SpiceData"}])");
    // StaticDataConfig names only FruitData in ServerDataSheetNames, so SpiceData gets no server
    // file.
    EXPECT_FALSE(std::filesystem::exists(m_Folder.Output() / "server/Base/SpiceData.json"));
}

// The first build leaves good output behind. The second must fail and leave those files as they
// were, which the price at the end proves.
TEST_F(PackTablesTest, BadVariantRowsAreReportedOnceAndLeaveTheOutputAlone) {
    m_Folder.MustBuild();
    m_Folder.Write({{"tables/Base/Pantry/FruitData.csv", "ID,Price,Ripeness,Code\nfig,9,,\nplum,9,,\n"},
                    {"tables/Variants/Summer/Pantry/FruitData.csv",
                     "Op,ID,Colour\n+,fig\n+,kiwi\n-,date\nx,pear\nx,plum,red\n?,yam\n"},
                    {"tables/Variants/Summer/Pantry/SpiceData.csv", "ID\nsalt\n"}});
    // Sale inherits Summer's sheets, yet each fault is listed once, under Summer. A row stops at
    // its first fault: kiwi lacks Price, Ripeness and Code, and only Price is named.
    EXPECT_THAT(
        m_Folder.Build().Errors,
        ElementsAre(
            "tables: Summer/FruitData: [fig] Variant operator + cannot be applied, a row with ID fig already exist in "
            "Base FruitData",
            "tables: Summer/FruitData: [kiwi,Price] Variant operator + cannot be applied, column is missing in variant "
            "sheet",
            "tables: Summer/FruitData: [date] Variant operator - cannot be applied, a row with ID date does not exist "
            "in Base FruitData",
            "tables: Summer/FruitData: [pear] Variant operator x requires a row with matching ID pear in Base "
            "FruitData",
            "tables: Summer/FruitData: [plum] Variant operator x is trying modify a column Colour that doesn't exist "
            "in Base FruitData",
            "tables: Summer/FruitData: [yam,Op] = {?} Invalid value",
            "tables: Summer/SpiceData: All variant sheets must contain Op column name"));
    Load("Base");
    // The broken sources say 9, so 3 can come only from the first build.
    EXPECT_EQ(FruitDB::Get("fig")->m_Price, 3);
}

// Summer/Sale and Sale differ in path but share the name Sale, and bundles and masters are looked
// up by that name alone.
TEST_F(PackTablesTest, TwoVariantsOfOneNameFailTheBuild) {
    m_Folder.Write({{"tables/Variants/Sale/README.md", ""}});
    EXPECT_THAT(m_Folder.Build().Errors, ElementsAre(HasSubstr("The variant 'Sale' is trying to be added twice")));
}

TEST_F(PackTablesTest, ABrokenChainOfParentsIsAnError) {
    // Reads the tables folder directly, so no build is needed.
    const tables::TableProject project(m_Folder.Source() / "tables");
    const StaticDataConfig& config = project.Config();
    EXPECT_THAT(config.GetDataVariantPath(project.Variants().at("Sale"), project.Variants()),
                testing::EndsWith("tables/Variants/Summer/Sale"));

    // A has the parent B and B has the parent A, so a walk up the parents would not end by itself.
    // Orphan covers the other case, a parent that is not in the map.
    const StaticDataConfig::Variants circle{{"A", {"A", "B"}}, {"B", {"B", "A"}}};
    for (const DataVariant& variant : {DataVariant("Orphan", "Gone"), circle.at("A")}) {
        EXPECT_THAT(config.GetDataVariantPath(variant, circle), testing::EndsWith("tables/Variants"));
        // Exactly one error is expected in each round, so TakeErrors must also empty the log for
        // the next variant.
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("could not complete")));
    }
}

// Card is the one valid template: Bare has no CanvasGroup and Stray has one but lies outside
// Cards. Ten is the only SOIntValue.
TEST_F(PackTablesTest, CellsThatNameAssetsAreCheckedAgainstTheSources) {
    m_Folder.Write({{"content/menus/bundle.json", "{}"},
                    {"content/menus/fig.svg", test::PlainSvg(4, 4)},
                    {"content/menus/Cards/Card.template", "{ CanvasGroup: {} }"},
                    {"content/menus/Cards/Bare.template", "{}"},
                    {"content/menus/Stray.template", "{ CanvasGroup: {} }"},
                    {"data/shared/bundle.json", "{}"},
                    {"data/shared/Ten.asset", "{ SOIntValue: { Value: 10 } }"},
                    {"tables/Base/Book/MenuData.csv", "ID,Image,Card,Serves,Tip\ngood,fig,Card,Ten,NewTip\n"}});
    m_Folder.MustBuild();
    // The Serves cell refers to Ten in the shared bundle, so that bundle is loaded before the
    // tables that need it.
    engine::AssetBundle::LoadFromFile(m_Folder.Output() / "host/Android/AndroidDataABM/shared");
    Load("Base");
    EXPECT_EQ(MenuDB::Get("good")->m_Serves->Value(), 10);
    // No source file defines NewTip, and the build still succeeds: a Tip cell may name an asset
    // that does not exist yet.
    EXPECT_EQ(MenuDB::Get("good")->m_Tip->Name(), "NewTip");

    m_Folder.Write({{"tables/Base/Book/MenuData.csv", "ID,Image,Card,Serves,Tip\na,Card,Bare,fig,\nb,fig,Stray,,\n"}});
    // Build is used instead of MustBuild because this build is meant to fail.
    m_Folder.Build();
    // Row a fails in three cells and row b in two. Fig exists as an image but not as an
    // SOIntValue, and Card exists as a template but not as a sprite. An empty Serves is an error
    // while an empty Tip is not.
    EXPECT_EQ(DataValidationUtil::BuildFullReport(), R"(Validation failed with 5 errors:
Base
   MenuData
      [a,Serves] = {fig} Data.Import.Reference.AssetAttribute Asset fig of type SOIntValue does not exist in the project
      [a,Image] = {Card} Data.Validate.String.QuorSpriteExistsAttribute There is no sprite of that name
      [a,Card] = {Bare} Data.Validate.String.TemplateExistsWithComponentAttribute There is no template of that name with a CanvasGroup in Assets/Cards
      [b,Serves] = {} Data.Import.Reference.AssetAttribute Value is null or could not be processed
      [b,Card] = {Stray} Data.Validate.String.TemplateExistsWithComponentAttribute There is no template of that name with a CanvasGroup in Assets/Cards

)");
}

} // namespace
} // namespace kitchen
