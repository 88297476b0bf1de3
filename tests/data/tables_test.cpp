/*
 * Builds tables, sources and collections by hand or from sheet text, registers them with DBManager
 * and checks lookup, order, logging and lifetime. The fixture helpers turn ID lists into rows and
 * wrap those in a table or a source; DBManager::Initialize then merges the sources into the table
 * of their type. TakeErrors hands over the errors logged since its last call, so the place of each
 * call matters. A missed Get throws in a development build and is logged in a release build.
 */
#include "support/tables.h"

#include "core/build_config.h"
#include "data/tables/db_master.h"
#include "engine/base/exception.h"
#include "support/engine_test.h"
#include "support/kitchen_tables.h"

namespace kitchen {
namespace {

using engine::InvalidOperationException;
using testing::ElementsAre;
using testing::StartsWith;
using testing::StrEq;
using testing::ThrowsMessage;

/// Stored assets made by hand, so that they can hold what no import would let through.
class TablesTest : public EngineTest {
protected:
    // A null pointer gives a null row, while an empty string gives a real row with an empty ID.
    // The tables drop the first and keep the second.
    template <class T>
    static RowList Rows(std::initializer_list<const char*> ids) {
        RowList rows;
        for (const char* id : ids) rows.push_back(id ? DataBin::Create<T>(id) : nullptr);
        return rows;
    }

    static Ref<DataCollectionBase> Shelf(const char* id, std::initializer_list<const char*> spices) {
        return New<DataCollectionBase>(id, Rows<SpiceData>(spices));
    }

    template <class TTable, class List>
    static Ref<DBSO> Table(List list) {
        const Ref<TTable> table = New<TTable>();
        table->EditorSetRawData(New<RawTableData>(std::move(list)));
        return table;
    }

    // The local subclass sets m_RawData itself, so the rows get in without an import, and it adds
    // no dependencies.
    template <class TTable, class List>
    static Ref<DBSO> Source(List list) {
        struct Stored : DataSource<TTable> {
            explicit Stored(List& rows) { this->m_RawData = New<RawTableData>(rows); }
            void AddDependencies(TypeList&) override {}
        };
        return New<Stored>(list);
    }
};

TEST_F(TablesTest, FirstRowWinsAndBadRowsAreLoggedAndSkipped) {
    DBManager::Initialize(
        "Base", {Source<FruitDB>(Rows<FruitData>({"fig", "plum"})),
                 Table<FruitDB>(Rows<FruitData>({"fig", nullptr, ""})), Source<AuditDB>(Rows<AuditData>({"other"}))});
    // The null is reported twice because the list and the dictionary each go through the rows. The
    // duplicate is reported by the dictionary alone, since the list accepts it.
    EXPECT_THAT(TakeErrors(), ElementsAre("FruitDB[DBList] .Initialize() null at index 1 in sheet FruitData",
                                          "FruitDB[DBDict] .Initialize() null at index 1 in sheet FruitData",
                                          "FruitDB[DBDict] .Initialize() Duplicate key fig in sheet FruitData"));
    // IDs are joined by spaces, so the double space is the row with the empty ID. The list puts
    // the table's rows before the source's, although the source was passed first, and keeps both
    // figs: fig, empty, fig, plum. With the null dropped, plum is at index 3. The dictionary keeps
    // one fig.
    EXPECT_EQ(IDs(FruitDB::GetValues()), "fig  fig plum");
    EXPECT_EQ(IDs(FruitDB::Instance()->Values()), "fig  plum");
    EXPECT_EQ(FruitDB::IndexOf(FruitDB::Get("fig")), 0);
    EXPECT_EQ(FruitDB::Get("plum"), FruitDB::GetAtIndex(3));

    Ref<FruitData> row;
    // Contains accepts the empty ID, while TryGet and ContainsKey refuse it even though such a row
    // is loaded.
    EXPECT_TRUE(FruitDB::Contains(""));
    EXPECT_FALSE(FruitDB::TryGet("", row));
    EXPECT_FALSE(FruitDB::Instance()->ContainsKey(""));
}

TEST_F(TablesTest, AMissThrowsInDevelopmentAndIsLoggedInRelease) {
    test::LoadTables({});
    EXPECT_THAT([] { FruitDB::Get("x"); },
                ThrowsMessage<InvalidOperationException>(StrEq("FruitDB.Get() Data 'x' does not exist")));
    // Six lookups miss from here on, but five errors are expected: GetOrDefault treats a miss as a
    // normal answer and logs nothing.
    Core::BuildConfig::Current().IsRelease = true;
    EXPECT_FALSE(FruitDB::GetOrDefault("x"));
    EXPECT_FALSE(FruitDB::GetAtIndex(0));
    EXPECT_FALSE(SpiceDB::Get("x"));
    EXPECT_FALSE(SpiceDB::GetCollection("x"));
    EXPECT_FALSE(SpiceDB::GetCollection(""));
    EXPECT_FALSE(FoodCatalog::GetFromCatalog("x"));
    EXPECT_THAT(TakeErrors(), ElementsAre("FruitDB[] Index 0 out of range", "SpiceDB.Get() Data x does not exist",
                                          "SpiceDB.GetCollection() Data x does not exist",
                                          "SpiceDB.GetCollection() Cannot pass a null or empty Collection ID",
                                          "FoodCatalog.GetKey() x not found"));
}

TEST_F(TablesTest, ACollectionThatLosesItsIDKeepsItsRowsByIDAndPosition) {
    // Two shelves are called A. The table's shelf comes first and keeps the ID; the source's can
    // no longer be found by it, but its rows still join the table.
    DBManager::Initialize("Base",
                          {Table<SpiceDB>(CollectionList{Shelf("A", {"salt", nullptr}), nullptr, Shelf("B", {"mace"})}),
                           Source<SpiceDB>(CollectionList{Shelf("A", {"dill", "salt"})})});
    const char* nullAtOne = "SpiceDB[DBCollection] .Initialize() null at index 1 in sheet SpiceData";
    // Both nulls sit at index 1, one inside the first shelf and one among the shelves, hence the
    // same message twice.
    EXPECT_THAT(TakeErrors(),
                ElementsAre(nullAtOne, nullAtOne, "SpiceData.Initialize() Duplicate key salt in sheet SpiceData"));
    EXPECT_EQ(IDs(*SpiceDB::GetCollection("A")), "salt");
    // GetValues leaves out the shelf that lost its ID. Values adds its dill but not the second
    // salt. Iterating the table gives the rows by position, with the duplicate included.
    EXPECT_EQ(IDs(SpiceDB::GetValues()), "salt mace");
    EXPECT_EQ(IDs(SpiceDB::Instance()->Values()), "salt mace dill");
    EXPECT_EQ(IDs(*SpiceDB::Instance()), "salt mace dill salt");
    EXPECT_EQ(SpiceDB::GetCollectionCount(""), 0);
    // The null was dropped from shelf A, which leaves one row, so index 1 is out of range.
    EXPECT_THROW((*SpiceDB::GetCollection("A"))[1], engine::OutOfRangeException);
    EXPECT_THROW(SpiceDB::Instance()->DataCollections().ContainsKey(""), engine::ArgumentException);
}

TEST_F(TablesTest, CatalogAsksItsMembersInOrderAndTheFirstHitDecides) {
    // The catalog rows set the search order, Spices before Fruit. Vanilla is in both, so the spice
    // is the hit, and asking for vanilla as FruitData fails instead of searching on.
    test::LoadTables({{"FoodCatalogData", "ID,Database\nSpices,SpiceDB\nFruit,FruitDB"},
                      {"FruitData", "ID,Code\nfig,\nvanilla,"},
                      {"SpiceData", "ID,Shelf\nvanilla,A"}});
    EXPECT_TRUE(FoodCatalog::CatalogContains<FruitData>("fig"));
    EXPECT_TRUE(Is<SpiceData>(FoodCatalog::GetFromCatalog("vanilla")));
    EXPECT_FALSE(FoodCatalog::CatalogContains<FruitData>("vanilla"));

    TypeList dependencies;
    FoodCatalog::AddValidationDependenciesAndSelf(dependencies);
    EXPECT_THAT(dependencies, ElementsAre(&TypeOf<FoodCatalog>(), &TypeOf<SpiceDB>(), &TypeOf<FruitDB>()));

    Core::BuildConfig::Current().IsEditor = true;
    // The record is cleared so that it holds what the single Instance call below touches: the
    // catalog first, then its members in their order.
    DBManager::EditorClearDBsAccessed();
    FoodCatalog::Instance();
    EXPECT_EQ(DBManager::EditorDBsAccessed(), dependencies);
}

TEST_F(TablesTest, CatalogSkipsARowThatNamesNoMember) {
    // The row is made from an ID alone and so names no table. It is logged and skipped, and a
    // later lookup is a plain miss.
    DBManager::Initialize("Base", {Table<FoodCatalog>(Rows<FoodCatalogData>({"Blank"}))});
    EXPECT_THAT(TakeErrors(), ElementsAre("FoodCatalog[DataCatalog] .Initialize() no member table in row Blank"));
    EXPECT_FALSE(FoodCatalog::CatalogContains("fig"));
}

TEST_F(TablesTest, RegistryOwnsCopiesAndDestroysThemOnReload) {
    EXPECT_FALSE(DBManager::IsDataAvailable());
    // The test keeps the original row so that it can show that the loaded fig is a different
    // object.
    const RowList rows = Rows<FruitData>({"fig"});
    const Ref<DBSO> stored = Table<FruitDB>(rows);
    // The same table is passed twice; the second is refused with an error and the first stays
    // loaded.
    DBManager::Initialize("One", {stored, stored});
    EXPECT_THAT(TakeErrors(), ElementsAre("DBManager.AddDB() Cannot load two DBs of the same type kitchen.FruitDB"));
    const Ref<FruitDB> first = FruitDB::Instance();
    EXPECT_NE(FruitDB::Get("fig"), rows[0]);
    EXPECT_FALSE(DBManager::Exists(TypeOf<DBBase>()));

    // Reloading destroys the copies of the first load. The reference held here reads as empty once
    // a step has run, while the stored table is untouched and can be loaded again.
    DBManager::Initialize("Two", {stored});
    Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(DBManager::Variant(), "Two");
    EXPECT_TRUE(FruitDB::Contains("fig"));

    DBManager::Clear();
    // After Clear, IsDataAvailable answers without an error, while GetCount gives zero and
    // accounts for the one message expected below.
    EXPECT_FALSE(DBManager::IsDataAvailable());
    EXPECT_EQ(FruitDB::GetCount(), 0);
    EXPECT_THAT(TakeErrors(),
                ElementsAre("FruitDB.Instance Unavaliable make sure DBManager is initialized before calling Instance"));
}

TEST_F(TablesTest, ReleaseBuildLoadsWhatIsLeftOfADamagedMasterAsset) {
    Core::BuildConfig::Current().IsRelease = true;
    // The null entry and the table without raw data are each logged, and the source's row still
    // ends up in a FruitDB that can be read.
    DBManager::Initialize("Base", {nullptr, New<FruitDB>(), Source<FruitDB>(Rows<FruitData>({"fig"}))});
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("DBManager.Initialize() Null data, a DB"),
                                          StartsWith("FruitDB.Initialize() Object ")));
    EXPECT_EQ(IDs(FruitDB::GetValues()), "fig");
}

TEST_F(TablesTest, ASourceRegeneratesOnlyWhenItOrADependencyIsDirty) {
    test::LoadTables({});
    ZestDataSource source;
    std::string message;
    // The message grows over the calls: the import with just SpiceDB dirty adds nothing, and the
    // next two each append their text.
    EXPECT_FALSE(source.ImportData({"SpiceDB"}, message));
    EXPECT_TRUE(source.ImportData({"FruitDB"}, message));
    EXPECT_TRUE(source.ImportData({"FruitDB", "ZestDataSource"}, message));
    EXPECT_EQ(message,
              "Generating ZestDataSource because dependencies were dirty: [FruitDB]\n"
              "Generating ZestDataSource because dependencies were dirty: [\nZestDataSource]\n");
}

} // namespace
} // namespace kitchen
