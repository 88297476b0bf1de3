/*
 * Checks the gear tables and what is computed from them: fusion families, slots and their
 * partners, composed IDs, upgrade costs and refunds, and the stats of a piece at each level. The
 * fixture replaces the gear sheet with small made-up families, and the other sheets stay those of
 * the starter tables. The last test needs no fixture, as it passes its own sheets to the
 * validation and reads the report.
 */
#include "meta/gear/gear_data.h"

#include "combat/stats/applied_stats.h"
#include "combat/stats/core_unit_stat.h"
#include "meta/gear/gear_instance.h"
#include "meta/gear/gear_upgrade_data.h"
#include "support/engine_test.h"
#include "support/item_test.h"
#include "support/tables.h"

namespace {

using testing::HasSubstr;

class GearDataTest : public EngineTest {
protected:
    GearDataTest() {
        // A family with a gap at Uncommon, and an exchange row that halves the coins of the level-1 value.
        test::LoadStarterTables({{"GearData",
                                  "ID,Slot,Rarity,GroupID,FilterID02\nWpn_Pistol_Default,Weapon,Common,Pistol,\n"
                                  "Gap_C,Ring,Common,Gap,\nGap_R,Ring,Rare,Gap,\nGap_E,Ring,Epic,Gap,Shiny\n"
                                  "Top_L,Amulet,Legendary,Top,\nTop_L2,Amulet,Legendary,Top,\n"}});
    }
};

TEST_F(GearDataTest, AFamilyMovesToItsMemberOfTheNextRarityOnly) {
    // The next rarity after Common is Uncommon, which this family lacks. The search stops there
    // and does not go on to the Rare member.
    EXPECT_FALSE(GearDB::Get("Gap_C")->GetNextFusionData());
    EXPECT_EQ(GearDB::Get("Gap_R")->GetNextFusionData(), GearDB::Get("Gap_E"));
    // `Top_L2` is in the same group but has the same rarity, so it is no next step.
    EXPECT_FALSE(GearDB::Get("Top_L")->GetNextFusionData());
    EXPECT_TRUE(GearDB::Get("Gap_E")->ContainsFilterID("Shiny"));
    // An empty filter must not match a column that was left empty.
    EXPECT_FALSE(GearDB::Get("Gap_E")->ContainsFilterID(""));
}

TEST_F(GearDataTest, SlotsComeByKindInTableOrderWithTheirPartners) {
    const auto rings = GearSlotDB::BySlot(GearSlot::Ring);
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0]->ID(), "Ring01");
    EXPECT_EQ(rings[1]->ID(), "Ring02");
    // A slot is not listed as its own partner, so each of the two rings has one partner, and the
    // single weapon slot has none.
    ASSERT_EQ(rings[0]->GetPartnerSlots().size(), 1u);
    EXPECT_EQ(rings[0]->GetPartnerSlots()[0]->ID(), "Ring02");
    EXPECT_TRUE(GearSlotData::Weapon()->GetPartnerSlots().empty());
    EXPECT_EQ(GearSlotDB::GetEmptyIconSpriteName(GearSlot::None), "Ico_Asterisk");
}

TEST_F(GearDataTest, IdsOfUpgradesAndFusionsAreFormedFromTheRows) {
    const GearData& band = *GearDB::Get("Gap_C");
    // The level is padded to two digits. The ID is only composed, not looked up, so a level beyond
    // the cap still gives one.
    EXPECT_EQ(GearUpgradeDB::GetUpgradeDataID(band, 7), "GrUpGap_C_07");
    EXPECT_EQ(GearUpgradeDB::GetUpgradeDataID(band, 12), "GrUpGap_C_12");
    // The numbers follow the gear ID without separators, and the cost ID is the group ID with one
    // more number at its end.
    EXPECT_EQ(GearFusionDB::GetCostDataGroupID(band, 3, 1), "GrFsGap_C31");
    EXPECT_EQ(GearFusionDB::GetCostDataID(band, 3, 1, 2), "GrFsGap_C312");
    // A row for each level from 2 to the rarity's cap.
    Ref<GearUpgradeData> upgrade;
    EXPECT_TRUE(GearUpgradeDB::TryGetUpgradeData(band, 5, upgrade));
    EXPECT_EQ(upgrade->Level(), 5);
    // Common gear ends at level 5, so there is no row for level 6.
    EXPECT_FALSE(GearUpgradeDB::TryGetUpgradeData(band, 6, upgrade));
}

TEST_F(GearDataTest, AFusionRefundsWhatALevelAddedWithTheExchangeRowsShareOfTheBase) {
    // Common rings: level L is worth 20 + 30 (L - 1) coins and L iron; coins keep half of their level-1 value.
    Ref<GearUpgradeSetData> set;
    ASSERT_TRUE(GearUpgradeSetDB::TryGetUpgradeData(*GearDB::Get("Gap_C"), set));
    const GearLevelBags refunds = *set->ServerFusionDismantleRewards();
    // Level 1 gives nothing back, not even the share of the base value that is added from level 2
    // on.
    EXPECT_TRUE(refunds.at(1).empty());
    // Level 2 is worth 50 coins and 2 iron against 20 and 1 at level 1. The difference is 30 coins
    // and 1 iron, and half of the 20 base coins makes it 40 coins. At level 3 it is 60 + 10 = 70
    // coins and 2 iron.
    EXPECT_EQ(refunds.at(2), (Inventory{{"Cur_Soft", 40}, {"Material_Iron", 1}}));
    EXPECT_EQ(refunds.at(3), (Inventory{{"Cur_Soft", 70}, {"Material_Iron", 2}}));
    const GearLevelBags costs = *set->ServerUpgradeCosts();
    // Costs begin at level 2, because a piece starts at level 1 without being upgraded.
    EXPECT_EQ(costs.begin()->first, 2);
    Inventory items;
    // A level outside the table throws, and the bag passed in stays as it was.
    EXPECT_THAT([&] { set->GetUpgradeCostItems(items, 9); },
                test::ThrowsText("GetUpgradeCostItems Set_Ring_Common could not find level 9"));
    EXPECT_TRUE(items.empty());
}

TEST_F(GearDataTest, APieceShowsBaseStatsAtLevelOneAndTheFormulaFromLevelTwo) {
    // The starter band: 15 health, and 3 a level from level 2 on.
    test::LoadStarterTables();
    // The first step is larger than the later ones: level 1 shows the plain 15, level 2 gives 15 +
    // 2 * 3 = 21, and level 3 gives 15 + 3 * 3 = 24.
    const GearInstance band("Rng_Band_C", "", "", 1);
    const GearInstance raised("Rng_Band_C", "GrUpRng_Band_C_03", "", 2);
    const GearInstance top("Rng_Band_C", "GrUpRng_Band_C_05", "", 3);
    EXPECT_EQ(band.GetStats()->GetFloat(CoreUnitStat::HP), 15);
    EXPECT_EQ(band.GetUpgradeStats()->GetFloat(CoreUnitStat::HP), 21);
    EXPECT_EQ(raised.GetStats()->GetFloat(CoreUnitStat::HP), 24);
    // Level 5 is the highest for this rarity, so there are no stats of a next level to show.
    EXPECT_FALSE(top.GetUpgradeStats());
    // Without an upgrade item the gear's own ID takes the place of the upgrade's.
    EXPECT_EQ(band.UpgradeDataID(), "Rng_Band_C");
    EXPECT_EQ(GearInstance::CreateTemp(*GearDB::Get("Rng_Band_C"))->BreadcrumbID(), "Rng_Band_C_-1");
}

TEST(GearTablesTest, BadRowsAreRefusedWithTheirSheetRowAndReason) {
    // Several sheets are wrong at once, and the report has to name each fault, so validation may
    // not stop at the first. The cost group has levels 2 and 4, which leaves the gap at 3, and the
    // slot sheet lacks `Relic01`.
    const std::string report = test::ValidateTables({
        {"GearRarityData", "ID,MaxGearLevel\nCommon,5"},
        {"GearSlotData", "ID,Slot\nWeapon,Weapon\nNowhere,None"},
        {"GearData",
         "ID,Slot,Rarity\nWpn_Pistol_Default,Weapon,Common\nNoSlot,None,Common\nNoRarity,Ring,Shiny\n"
         "NoSet,Amulet,Common"},
        {"GearUpgradeSetData",
         "ID,GearSlot,GearRarity,GearUpgradeCostID,GearDismantleID,ItemID01,ItemID02,"
         "ItemID03,ItemID04,ItemID05\nSet,Weapon,Common,Cost,Dism,,,,,"},
        {"GearUpgradeCostData", "ID,GroupID,Level\nC2,Cost,2\nC4,Cost,4"},
        {"GearDismantleData", "ID,GroupID,Level\nD1,Dism,1"},
    });
    EXPECT_THAT(report, HasSubstr("None is not a valid value for Slot"));
    EXPECT_THAT(report, HasSubstr("NoRarity"));
    EXPECT_THAT(report, HasSubstr("Slot Amulet and rarity Common have no row in GearUpgradeSetData"));
    EXPECT_THAT(report, HasSubstr("Relic01 is required and was not found"));
    EXPECT_THAT(report, HasSubstr("Cost does not have a valid column of levels. Level 3 could not be found."));
}

} // namespace
