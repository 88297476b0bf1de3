#include "meta/gear/account_gear_data.h"

#include "engine/base/format.h"
#include "meta/gear/gear_instance.h"
#include "support/engine_test.h"
#include "support/tables.h"

namespace {

using Equipment = std::vector<std::pair<std::string, std::string>>;

class AccountGearDataTest : public EngineTest {
protected:
    AccountGearDataTest() { test::LoadStarterTables(); }

    /// Instance id, gear, level and slot of every piece, in the record's order.
    std::vector<std::string> Pieces() const {
        std::vector<std::string> pieces;
        for (const auto& [id, piece] : m_Record.GetInstances()) {
            pieces.push_back(Format("{0} {1} {2} {3}", id, piece->DataID(), piece->Level(), piece->EquippedSlotID()));
        }
        return pieces;
    }
    void Store(std::string gear, std::string upgrade, std::string slot = {}) {
        m_Record.AddInstance(
            New<GearInstance>(std::move(gear), std::move(upgrade), std::move(slot), m_Record.NextInstanceID()));
    }

    AccountGearData m_Record;
};

TEST_F(AccountGearDataTest, ANewRecordMakesAPiecePerCopyWithTheHighestLevelsFirstAndPutsOnTheStartingGear) {
    EXPECT_TRUE(m_Record.CreateGearInstances(
        {{"Rng_Band_C", 3}, {"GrUpRng_Band_C_03", 2}, {"GrUpRng_Band_C_05", 1}, {"Wpn_Pistol_Default", 1}},
        {{"Wpn_Pistol_Default", "Weapon"}, {"Rng_Band_C", "Relic01"}}));
    // A band does not fit a relic slot.
    EXPECT_THAT(Pieces(), testing::ElementsAre("1 Rng_Band_C 5 ", "2 Rng_Band_C 3 ", "3 Rng_Band_C 3 ",
                                               "4 Wpn_Pistol_Default 1 Weapon"));
    // A second pass over the same counts changes nothing.
    EXPECT_FALSE(m_Record.CreateGearInstances(
        {{"Rng_Band_C", 3}, {"GrUpRng_Band_C_03", 2}, {"GrUpRng_Band_C_05", 1}, {"Wpn_Pistol_Default", 1}}, {}));
    EXPECT_EQ(m_Record.InstanceCount(), 4);

    AccountGearData empty;
    EXPECT_TRUE(empty.CreateGearInstances({}, {}));
    EXPECT_EQ(empty.InstanceCount(), 0);
}

TEST_F(AccountGearDataTest, APieceWhoseUpgradeWentOnWithoutItsReplyKeepsItsIdAndSlot) {
    // Worn pieces at levels 1 and 3; the server has moved each one level on, and a third band is gone.
    Store("Wpn_Pistol_Default", "", "Weapon");
    Store("Rng_Band_C", "GrUpRng_Band_C_03", "Ring01");
    Store("Rng_Band_C", "GrUpRng_Band_C_02");
    EXPECT_TRUE(m_Record.CreateGearInstances(
        {{"Wpn_Pistol_Default", 1}, {"GrUpWpn_Pistol_Default_02", 1}, {"Rng_Band_C", 1}, {"GrUpRng_Band_C_04", 1}},
        {}));
    EXPECT_THAT(Pieces(), testing::ElementsAre("1 Wpn_Pistol_Default 2 Weapon", "2 Rng_Band_C 4 Ring01"));
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

TEST_F(AccountGearDataTest, WithoutItsUpgradeItemAPieceFallsBackToLevelOneAndNewCopiesBecomeNewPieces) {
    Store("Rng_Band_C", "GrUpRng_Band_C_03", "Ring02");
    Store("Bpk_Satchel_C", "");
    EXPECT_TRUE(m_Record.CreateGearInstances({{"Rng_Band_C", 2}, {"Cur_Soft", 5}}, {{"Rng_Band_C", "Ring01"}}));
    // The satchel is no longer held; the second band is new, and a record that had pieces puts on nothing.
    EXPECT_THAT(Pieces(), testing::ElementsAre("1 Rng_Band_C 1 Ring02", "3 Rng_Band_C 1 "));
}

TEST_F(AccountGearDataTest, UpgradeItemsThatNoPieceCanTakeAreReported) {
    EXPECT_TRUE(m_Record.CreateGearInstances({{"Rng_Band_C", 1}, {"GrUpRng_Band_C_03", 2}}, {}));
    EXPECT_THAT(Pieces(), testing::ElementsAre("1 Rng_Band_C 3 "));
    EXPECT_THAT(TakeErrors(),
                testing::ElementsAre(testing::HasSubstr("Found 1 extra GearUpgrades for GearData Rng_Band_C")));
}

TEST_F(AccountGearDataTest, IdsAreNeverIssuedTwice) {
    Store("Rng_Band_C", "");
    EXPECT_FALSE(m_Record.AddInstance(New<GearInstance>("Bpk_Satchel_C", "", "", 1)));
    EXPECT_EQ(m_Record.GetInstance(1)->DataID(), "Rng_Band_C");
    EXPECT_TRUE(m_Record.RemoveInstance(1));
    EXPECT_EQ(m_Record.CreatePersistentInstance("Rng_Band_C", "")->InstanceID(), 2);
}

} // namespace
