/*
 * Checks the functions that turn a loadout, which maps a slot ID to an item ID, into gear rows,
 * pieces, stats and the ultimate. One string per slot carries both gear and level, so the reading
 * functions have to accept a gear ID and an upgrade ID alike. IDs are looked up in the starter
 * tables, which the fixture loads before each test.
 */
#include "meta/gear/equipped_gear.h"

#include <gmock/gmock.h>

#include "combat/abilities/player_ultimate_behaviour.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/core_unit_stat.h"
#include "meta/gear/gear_data.h"
#include "meta/gear/gear_instance.h"
#include "support/engine_test.h"
#include "support/tables.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;

class EquippedGearTest : public EngineTest {
protected:
    EquippedGearTest() { test::LoadStarterTables(); }
};

TEST_F(EquippedGearTest, ASlotHoldsTheGearItemAtLevelOneAndTheUpgradeItemAbove) {
    Loadout::EquippedGear gear;
    const GearSlotData& ring = *GearSlotDB::Get("Ring01");
    const GearInstance band("Rng_Band_C", "", "Ring01", 1);
    SetGear(gear, ring, &band);
    EXPECT_THAT(gear, ElementsAre(Pair("Ring01", "Rng_Band_C")));
    const GearInstance raised("Rng_Band_C", "GrUpRng_Band_C_02", "Ring01", 1);
    // Replaces the entry of the slot. The instance id is not kept in the loadout, just the item
    // ID.
    SetGear(gear, ring, &raised);
    EXPECT_THAT(gear, ElementsAre(Pair("Ring01", "GrUpRng_Band_C_02")));
    // A null piece removes the slot's entry instead of leaving an empty value behind.
    SetGear(gear, ring, nullptr);
    EXPECT_THAT(gear, IsEmpty());
}

TEST_F(EquippedGearTest, OnlyGearAndUpgradeRowsGiveRowsPiecesAndStats) {
    // The unknown ID stands in the middle, so the checks also show that the remaining results
    // close up and keep their order.
    const Loadout::EquippedGear gear = {
        {"Ring01", "Rng_Band_C"}, {"Ring02", "Nothing_At_All"}, {"Relic01", "GrUpRelic_Stormcaller_03"}};
    const auto rows = GetGearData(gear);
    ASSERT_EQ(rows.size(), 2u) << "the unknown ID gives nothing";
    EXPECT_EQ(rows[0].first, "Ring01");
    EXPECT_EQ(rows[1].second->ID(), "Relic_Stormcaller") << "an upgrade item stands for its gear";
    const auto pieces = CreateGearInstances(gear);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].second->Level(), 1);
    EXPECT_EQ(pieces[1].second->Level(), 3);
    EXPECT_FALSE(pieces[1].second->IsPersistent()) << "a throw-away piece";
    const auto stats = CreateGarbageGearInstancesAndApplyStats(gear);
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[0]->GetFloat(CoreUnitStat::HP), 15);
    // The stats come without their slots, so they are matched to the pieces by position.
    EXPECT_EQ(stats[1]->GetFloat(CoreUnitStat::Damage), pieces[1].second->GetStats()->GetFloat(CoreUnitStat::Damage));
}

TEST_F(EquippedGearTest, TheFirstRelicSlotAloneGivesTheUltimate) {
    const struct {
        const char* Slot;
        const char* Value;
        bool Found;
        bool Logged;
    } cases[] = {
        {"Relic01", "Relic_Stormcaller", true, false},
        {"Relic01", "GrUpRelic_Stormcaller_03", true, false},
        {"Relic02", "Relic_Stormcaller", false, false},
        {"Relic01", "Nothing_At_All", false, false},
        // A ring has an upgrade row but no ultimate.
        {"Relic01", "GrUpRng_Band_C_02", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Concat(c.Slot, " ", c.Value));
        // Made anew for each case, so a row found earlier cannot pass for a result here.
        Ref<UltimateData> ultimate;
        EXPECT_EQ(TryGetEquippedUltimateData({{c.Slot, c.Value}}, ultimate), c.Found);
        // The ultimate has the ID of the relic's gear, and the level 3 upgrade item leads to that
        // same row.
        EXPECT_EQ(ultimate ? ultimate->ID() : "", c.Found ? "Relic_Stormcaller" : "");
        // An ID that is no gear at all gives no ultimate and expects no error. Gear without an
        // ultimate is reported under its gear ID, even when the slot holds its upgrade item.
        if (c.Logged) {
            EXPECT_THAT(TakeErrors(),
                        ElementsAre(HasSubstr("Relic01 Gear is equipped but can't find matching UltimateData with ID: "
                                              "Rng_Band_C")));
        }
    }
}

} // namespace
