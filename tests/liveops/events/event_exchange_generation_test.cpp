/*
 * Checks the rows that loading generates from a shop's own tables: for each exchange on a
 * refreshed set's shelves a new exchange row, a dispenser and a reward that includes the points.
 * The tests load the sheet texts, or validate a damaged copy, and then read the generated rows
 * back from the databases by their built IDs. The helpers flatten rows into strings, so that one
 * comparison covers several fields and the order of the rows. The databases are shared, so each
 * check sees the sheets that were loaded last.
 */
#include <gmock/gmock.h>

#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/loot/item_table_data.h"
#include "items/sets/item_set.h"
#include "liveops/events/event_exchange_set_data.h"
#include "support/engine_test.h"
#include "support/item_test.h"
#include "support/tables.h"

// One shop rotating through two refreshed sets, each with a daily set of its own, sharing one special set: a gold
// exchange that gives an item, a chest that pulls a loot table, and gems that give a set and award no points.
namespace {

using testing::ElementsAre;

// The rows form a chain: Shop names Shelves, which holds R1 and R2; each of those names a daily
// and a special set; the exchanges in a set name their dispensers, and a dispenser names its cost
// and what it gives. Breaking one link, as the later tests do, affects what is generated beyond
// it.
const test::SheetTexts Shop = {
    {"EventComponentExchangesData", R"(ID,ExchangeRefreshedSetID,ListRefreshFrequency,PointsID
        Shop,Shelves,86400,Pts)"},
    {"EventExchangeRefreshedSetData", R"(ID,SetID,EventExchangeSetDataID,EventExchangeSpecialSetDataID
        R1,Shelves,D1,S
        R2,Shelves,D2,S)"},
    {"EventExchangeSetData", R"(ID,SetID,ItemDispenserID,ExchangeLimit,AwardedPoints
        Gold,D1,GoldDsp,2,10
        Chest,D2,ChestDsp,1,5
        Gems,S,GemsDsp,3,0)"},
    {"ItemSourceData", "ID,Category\nEventExchange,Event"},
    {"ItemSetData", test::SetColumns + R"(
        Cost10,Cost10,Coins,10
        Cost25,Cost25,Coins,25
        Bag,Bag,Cur_Hard,5)"},
    {"ItemTableData", test::LootColumns + R"(
        Chest_A,ChestLoot,T,Item,Cur_Soft,,F,T,F,50,90,1
        Chest_B,ChestLoot,T,Item,Cur_Hard,,F,T,F,1,1,1)"},
    {"ItemDispenserData", test::DispenserColumns + R"(
        GoldDsp,Item,Cost10,EventExchange,Cur_Soft,200,,
        ChestDsp,Table,Cost10,EventExchange,ChestLoot,2,3,Chests
        GemsDsp,Set,Cost25,EventExchange,Bag,,,)"},
};

// Lists a set's rows as "ID limit dispenser points", in the order of the collection. The
// collection is dereferenced unchecked, so the ID must name an existing one.
std::vector<std::string> Shelf(std::string_view setID) {
    std::vector<std::string> rows;
    for (const Ref<EventExchangeSetData>& row : *EventExchangeSetDB::GetCollection(setID)) {
        rows.push_back(
            Format("{0} {1} {2} {3}", row->ID(), row->ExchangeLimit(), row->ItemDispenserID(), row->AwardedPoints()));
    }
    return rows;
}

// Joins type, cost, source and the four variables. An empty variable prints as nothing but keeps
// its separator, which is why the expected texts of the Set dispensers end in two spaces.
std::string Dispenser(std::string_view id) {
    const Ref<ItemDispenserData> row = ItemDispenserDB::Get(id);
    const ItemDispenserData::Variables variables = row->GetVariables();
    return Format("{0} {1} {2} {3} {4} {5} {6}", row->Type(), row->CostItemSetID(), row->SourceID(), variables[0],
                  variables[1], variables[2], variables[3]);
}

std::vector<std::string> Rewards(std::string_view groupID) {
    std::vector<std::string> rows;
    for (const Ref<ItemSetData>& row : *ItemSetDB::GetCollection(groupID))
        rows.push_back(Format("{0} {1} {2}", row->ID(), row->ItemID(), row->Quantity()));
    return rows;
}

/// The fixture is no whole game, so only the reports of the shop's own tables count.
std::vector<std::string> ShopReports(const test::SheetTexts& sheets) {
    std::vector<std::string> reports;
    for (const std::string& line : engine::Split(test::ValidateTables(sheets), '\n')) {
        // The prefix covers both EventExchangeSetData and EventExchangeRefreshedSetData, the
        // tables that the tests damage or refer from.
        if (line.starts_with("EventExchange")) reports.push_back(line);
    }
    return reports;
}

using EventExchangeGenerationTest = EngineTest;

// Generated IDs carry the refreshed set they were made for, so the same exchange on another shelf
// can't collide with it. The number at the end is the place in the set, from 0.
TEST_F(EventExchangeGenerationTest, EachShelvedExchangeGetsARowADispenserAndARewardWithItsPoints) {
    test::LoadTables(Shop);
    // The shared special set is generated once, by the first refreshed set that names it.
    EXPECT_THAT(Shelf("EventExchangeGroup_D1"),
                ElementsAre("EventExchange_Daily_R1_0 2 EventExchangeDispencer_R1_Gold 10"));
    EXPECT_THAT(Shelf("EventExchangeGroup_D2"),
                ElementsAre("EventExchange_Daily_R2_0 1 EventExchangeDispencer_R2_Chest 5"));
    EXPECT_THAT(Shelf("EventExchangeGroup_S"),
                ElementsAre("EventExchange_Special_R1_0 3 EventExchangeDispencer_R1_Gems 0"));
    // R2 names the special set too, but finds it generated already. It shares the collection made
    // for R1 instead of getting rows of its own, and the same holds for the dispenser of Gems
    // further down.
    EXPECT_FALSE(EventExchangeSetDB::GetOrDefault("EventExchange_Special_R2_0"));
    const Ref<EventExchangeRefreshedSetData> second = EventExchangeRefreshedSetDB::Get("R2");
    EXPECT_EQ(second->GetSpecialActualExchangeSetCollection(),
              EventExchangeSetDB::GetCollection("EventExchangeGroup_S"));

    // Each dispenser keeps its reference's kind, cost, and a pull's rolls, slots and display group.
    EXPECT_EQ(Dispenser("EventExchangeDispencer_R1_Gold"), "Set Cost10 EventExchange EventExchangeReward_R1_Gold 1  ");
    // A Set dispenser points at a generated reward group with a count of 1; what the player gets
    // is in that group's rows.
    EXPECT_EQ(Dispenser("EventExchangeDispencer_R1_Gems"), "Set Cost25 EventExchange EventExchangeReward_R1_Gems 1  ");
    // A Table dispenser keeps 2, 3 and Chests from ChestDsp, while ChestLoot gives way to the
    // generated loot table.
    EXPECT_EQ(Dispenser("EventExchangeDispencer_R2_Chest"),
              "Table Cost10 EventExchange EventExchangeReward_R2_Chest 2 3 Chests");
    EXPECT_FALSE(ItemDispenserDB::GetOrDefault("EventExchangeDispencer_R2_Gems"));

    // The item of the reference comes first, 200 Cur_Soft, and the 10 points follow as a second
    // row.
    EXPECT_THAT(Rewards("EventExchangeReward_R1_Gold"), ElementsAre("EventExchangeReward_Shop_R1_Gold_0 Cur_Soft 200",
                                                                    "EventExchangeReward_Shop_R1_Gold_1 Pts 10"));
    // Gems awards 0 points, so no points row is added. The whole set Bag is one row of quantity 1,
    // as its dispenser gives no quantity.
    EXPECT_THAT(Rewards("EventExchangeReward_R1_Gems"), ElementsAre("EventExchangeReward_Shop_R1_Gems_0 Bag 1"));
    std::vector<std::string> chest;
    // The generated table copies both rows of ChestLoot with their ranges and adds the points as a
    // guaranteed row. Its range of 5-5 makes the amount exact, whatever else the pull rolls.
    for (const Ref<ItemTableData>& row : *ItemTableDB::GetCollection("EventExchangeReward_R2_Chest")) {
        chest.push_back(Format("{0} {1} {2} {3}-{4}", row->ID(), row->ItemID(), row->IsGuaranteed(), row->QuantityMin(),
                               row->QuantityMax()));
    }
    EXPECT_THAT(chest, ElementsAre("EventExchangeReward_Shop_R2_Chest_0 Cur_Soft False 50-90",
                                   "EventExchangeReward_Shop_R2_Chest_1 Cur_Hard False 1-1",
                                   "EventExchangeReward_Shop_R2_Chest_2 Pts True 5-5"));
}

TEST_F(EventExchangeGenerationTest, AMissingDispenserFailsValidationNamingTheTableTheRowAndTheField) {
    test::SheetTexts sheets = Shop;
    // Leaves out GemsDsp while the row Gems still names it, so exactly one foreign key is broken.
    sheets["ItemDispenserData"] = test::DispenserColumns +
                                  "GoldDsp,Item,Cost10,EventExchange,Cur_Soft,200,,\n"
                                  "ChestDsp,Table,Cost10,EventExchange,ChestLoot,2,3,Chests";
    // The shelves still load, without the exchange's dispenser.
    EXPECT_THAT(ShopReports(sheets),
                ElementsAre("EventExchangeSetData: [Gems,ItemDispenserID] = {GemsDsp} "
                            "Data.Validate.String.ForeignKeyAttribute Could not find foreign key in "
                            "ItemDispenserDB"));
    EXPECT_FALSE(ItemDispenserDB::GetOrDefault("EventExchangeDispencer_R1_Gems"));
}

TEST_F(EventExchangeGenerationTest, ARefreshedSetKeepsItsReferencesAndReportsTheFirstMissingOne) {
    test::LoadTables(Shop);
    const Ref<EventExchangeRefreshedSetData> first = EventExchangeRefreshedSetDB::Get("R1");
    // The reference IDs keep what the sheet said, D1 and S, while the other two name the generated
    // groups. Code that wants the exchanges on sale needs the latter.
    EXPECT_EQ(Concat(first->ReferenceEventExchangeSetID(), " ", first->ReferenceEventExchangeSpecialSetID(), " ",
                     first->EventExchangeSetDataID(), " ", first->EventExchangeSpecialSetDataID()),
              "D1 S EventExchangeGroup_D1 EventExchangeGroup_S");

    // In the first case both names are missing but the daily one alone is reported, as the check
    // stops there. The second has a valid daily set and so gets as far as the special one.
    const struct {
        const char* Row;
        const char* Report;
    } cases[] = {
        {"R3,Shelves,Nowhere,Neither",
         "[R3] Couldn't get m_ReferenceEventExchangeSetID [Nowhere] from EventExchangeSetDB"},
        {"R3,Shelves,D1,Neither",
         "[R3] Couldn't get m_ReferenceEventExchangeSpecialSetID [Neither] from EventExchangeSetDB"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps the bad row of one out of the next.
        test::SheetTexts sheets = Shop;
        // The sheet text ends without a line break, so one is put before the added row.
        sheets["EventExchangeRefreshedSetData"] += Concat("\n", c.Row);
        EXPECT_THAT(ShopReports(sheets), ElementsAre(Concat("EventExchangeRefreshedSetData: ", c.Report))) << c.Row;
    }
}

} // namespace
