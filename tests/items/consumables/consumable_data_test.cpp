/*
 * Checks the data that is derived from a consumable's row without rows of its own in the test: its
 * active key, the dispenser that switches it on and what that costs. It also checks which battles
 * offer it, and that the table validation reports an ability lacking its stats.
 */
#include "items/consumables/consumable_data.h"

#include "support/item_test.h"
#include "support/tables.h"

namespace {

using ConsumableDataTest = EngineTest;

TEST_F(ConsumableDataTest, EachConsumableComesWithItsActiveKeyDispenserAndCost) {
    test::LoadStarterTables({{"ConsumableData", R"(ID,NameLoc,Duration,AbilityID,ConsumableType,BattleType01
        Cons_Whetstone,N,3,Cons_Whetstone,Weapon,Dungeon
        Cons_Tonic,N,,Cons_Tonic,Potion,)"}});
    const auto whetstone = ConsumableDB::Get("Cons_Whetstone");
    EXPECT_EQ(ConsumableActiveDB::Get("Cons_Whetstone_Active")->Consumable(), whetstone);

    const auto dispenser = Cast<ItemDispenserDataItem>(whetstone->ActivateDispenser());
    ASSERT_TRUE(dispenser);
    EXPECT_EQ(dispenser->ItemID(), "Cons_Whetstone_Active");
    // The row's Duration of 3 becomes the number of active keys the dispenser gives.
    EXPECT_EQ(dispenser->Quantity(), 3);
    EXPECT_EQ(dispenser->CostItemSetID(), whetstone->BuildActivateCostID());
    EXPECT_TRUE(dispenser->AllowRPC());
    Inventory cost;
    ItemSetDB::GetCollection("Cons_Whetstone_Cost")->GetItems(cost);
    // Switching on costs one piece of the consumable itself, whatever its duration.
    EXPECT_EQ(cost, (Inventory{{"Cons_Whetstone", 1}}));

    // An empty list of battle types offers the consumable everywhere.
    EXPECT_FALSE(whetstone->IsOfferedFor(BattleContext::BattleType::Campaign));
    EXPECT_TRUE(whetstone->IsOfferedFor(BattleContext::BattleType::Dungeon));
    EXPECT_TRUE(ConsumableDB::Get("Cons_Tonic")->IsOfferedFor(BattleContext::BattleType::Campaign));

    Ref<ConsumableAbilityData> ability;
    // The ability is found by the consumable's ID and brings the stat row of the same ID; an
    // unknown ID gives false and no exception.
    EXPECT_TRUE(ConsumableDB::TryGetConsumableAbility("Cons_Tonic", ability));
    EXPECT_EQ(ability->Stats()->ID(), "Cons_Tonic");
    EXPECT_FALSE(ConsumableDB::TryGetConsumableAbility("Nope", ability));
}

TEST_F(ConsumableDataTest, AnAbilityWithoutItsStatRowIsRefused) {
    // The table has an ability named Lonely, but no stat row shares that ID.
    const std::string report = test::ValidateTables({{"ConsumableAbilityData", "ID,DescriptionLoc\nLonely,D"}});
    EXPECT_THAT(report, testing::AllOf(testing::HasSubstr("[Lonely"),
                                       testing::HasSubstr("Must have Stat Data with the same ID")));
}

} // namespace
