/*
 * Checks where a run's loot is held, how chapter modifiers rescale an amount, and how a
 * requirement counts looted keys. The pending controller stores transactions by unit until they
 * are collected, while the instant one announces each at once and still hands it out once per
 * unit. The key requirement adds what the battle result has banked to what the loot manager's
 * controller still holds, so it needs a started battle.
 */
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "items/loot/item_table_requirement.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "run/loot/chapter_room_loot_modifier.h"
#include "run/loot/loot_controller.h"
#include "run/loot/loot_manager.h"
#include "support/account_test.h"
#include "support/test_run.h"

namespace {

class RunLootTest : public EngineTest {
protected:
    // The two sheets set here replace any of the same name that a caller passes. Row reads the
    // modifiers by position, so their order matters: Plus2 is 0 and Minus9 is 4.
    explicit RunLootTest(test::SheetTexts sheets = {}) {
        sheets["ChapterRoomLootModifierData"] =
            "ID,GroupID,ItemID,ModType,Value\n"
            "Plus2,G,Cur_Soft,Add,2\n"
            "Half,G,Cur_Hard,MultiplyDelta,0.5\n"
            "Quarter,G,Cur_Energy,MultiplyDeltaWithChance,0.25\n"
            "Whole,G,Cur_XP,MultiplyDeltaWithChance,1\n"
            "Minus9,G,Cur_ChestKey,Add,-9";
        sheets["ItemTableRequirementData"] =
            "ID,GroupID,Type,ReqVar01,ReqVar02,ReqVar03\n"
            "Keys,Keys,HasLootKeyCount,Cur_ChestKey,GreaterThanEqual,2";
        test::LoadAccountTables(sheets);
        test::CreateAccount(test::Wearing({{"Cur_Energy", 20}}));
    }

    static Ref<InventoryTransaction> Loot(Inventory delta) {
        return New<InventoryTransaction>(InventoryTransaction::DeltaType::Add,
                                         ItemSourceDB::Get(ItemSourceData::RoomEndXPName), delta);
    }
    static const ChapterRoomLootModifierData& Row(int index) {
        return *(*ChapterRoomLootModifierDB::GetCollection("G"))[index];
    }
};

TEST_F(RunLootTest, ThePendingStoreKeepsLootUntilItIsBankedAndTheInstantOneBanksAtOnce) {
    PendingLootController pending;
    pending.AddLootForUnit(7, Loot({{"Cur_Soft", 1}}));
    pending.AddLootForUnit(0, Loot({{"Cur_Soft", 2}}));
    pending.AddLootForUnit(7, Loot({{"Cur_Soft", 3}}));
    ILootController::Transactions all;
    pending.GetAllLoot(all);
    ASSERT_EQ(all.size(), 3u);
    // Units come in the order they first received loot, so the amounts read 1, 3, 2. Plain order
    // of arrival would put 2 here, and ascending unit numbers would put 1.
    EXPECT_EQ(all[1]->Delta.Quantity("Cur_Soft"), 3) << "by unit, each in order";
    // The list is refilled, not appended to: a second read gives 3 entries, not 6.
    pending.GetAllLoot(all);
    EXPECT_EQ(all.size(), 3u) << "reading takes nothing";
    EXPECT_FALSE(pending.CanCollectLoot()) << "outside a completed room";

    std::vector<Ref<InventoryTransaction>> banked;
    BattleMessage::RegisterAction(BattleMessage::Type::InstantLootTransaction,
                                  [&](const Ref<InventoryTransaction>& loot) { banked.push_back(loot); });
    InstantLootController instant;
    instant.AddLootForUnit(7, Loot({{"Cur_Soft", 1}}));
    instant.AddLootForUnit(8, Loot({{"Cur_Soft", 2}}));
    EXPECT_EQ(banked.size(), 2u);
    instant.GetAllLoot(all);
    EXPECT_EQ(all.size(), 3u) << "left as it was";
    // Here the list is replaced by the unit's own loot, so its size drops from 3 to 1.
    EXPECT_TRUE(instant.GetLootForUnit(7, all));
    EXPECT_EQ(all.size(), 1u);
    EXPECT_FALSE(instant.GetLootForUnit(7, all)) << "handed out once";
    EXPECT_TRUE(instant.GetLootForUnit(8, all)) << "another unit's loot stays";
}

TEST_F(RunLootTest, ModifiersRescaleAndNeverTurnALossIntoAGain) {
    EXPECT_EQ(ChapterRoomLootModifier::ApplyModifier(5, Row(0)), 7);
    // Half of 5 is added to it, and the resulting 7.5 loses its fraction.
    EXPECT_EQ(ChapterRoomLootModifier::ApplyModifier(5, Row(1)), 7);
    std::set<int> quarter;
    // A quarter of 4 makes 5, and chance may add one more. 200 draws make it all but certain that
    // both results appear.
    for (int draw = 0; draw < 200; ++draw) quarter.insert(ChapterRoomLootModifier::ApplyModifier(4, Row(2)));
    EXPECT_EQ(quarter, (std::set{5, 6}));
    // With a value of 1 chance has no say: 4 doubles to 8 on every draw.
    for (int draw = 0; draw < 50; ++draw) EXPECT_EQ(ChapterRoomLootModifier::ApplyModifier(4, Row(3)), 8);
    // 5 - 9 would be -4; the result stops at 0.
    EXPECT_EQ(ChapterRoomLootModifier::ApplyModifier(5, Row(4)), 0);
}

TEST_F(RunLootTest, LootedKeysCountWhatTheRunHoldsAndNothingOutsideOne) {
    const auto requirement = (*ItemTableRequirementDB::GetCollection("Keys"))[0];
    const auto holds = [&] { return requirement->Evaluate(ItemTablePullContext{}); };
    // No battle has started, so there are no looted keys to count.
    EXPECT_FALSE(holds());

    AccountBattle::StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Chapter01", "1", {}));
    // One banked key is still short of the two that the row asks for.
    Director::Get<AccountBattle>()->Result()->AddTransaction(Loot({{"Cur_ChestKey", 1}}));
    EXPECT_FALSE(holds());
    Director::GetOrCreate<LootManager>()->Controller()->AddLootForUnit(0, Loot({{"Cur_ChestKey", 1}}));
    EXPECT_TRUE(holds()) << "banked and pending together";
}

} // namespace
