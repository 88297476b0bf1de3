/*
 * Checks the mob tables against small CSV sheets: validation of property flags and stat rows, the
 * walk along `SpawnEnemy` chains, and the lookup of mob sets. The validation test hands its sheets
 * to `test::ValidateTables` and reads the report as text. The other tests load theirs into the
 * fixture's arena before they ask the static tables for rows.
 */
#include <gmock/gmock.h>

#include <optional>

#include "combat/enemies/mob_data.h"
#include "support/combat_arena.h"
#include "support/engine_test.h"
#include "support/tables.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// The arena's project gives the stat rows their `SpawnEnemy` stat.
class MobDataTest : public EngineTest {
protected:
    void Load(const std::map<std::string, std::string>& sheets) { m_Arena.emplace(sheets); }
    void TearDown() override {
        if (m_Arena) m_Arena->TearDown();
    }

    // Stays empty in a test that does not call Load, so TearDown checks it first.
    std::optional<test::CombatArena> m_Arena;
};

// Queen leads to Hive and then Grub, Lost names a spawn without a row, and Ouro and Boros name
// each other.
const char* const STATS =
    "ID,HP,StatType1,StatValue1\n"
    "Grub,10,,\n"
    "Hive,50,SpawnEnemy,Grub\n"
    "Queen,90,SpawnEnemy,Hive\n"
    "Lost,10,SpawnEnemy,Nobody\n"
    "Ouro,10,SpawnEnemy,Boros\n"
    "Boros,10,SpawnEnemy,Ouro";

TEST_F(MobDataTest, RowsNeedTheirStatsAndOneFlagOfEachPropertyGroup) {
    const std::string report = test::ValidateTables({{"MobStatData", STATS},
                                                     {"MobData",
                                                      "ID,Property1,Property2,Property3\n"
                                                      "Grub,Ranged,Mob,Disruptor\n"
                                                      "Hive,Melee,Mob,\n"
                                                      "Queen,Melee,Focuser,\n"
                                                      "Ghost,Melee,Mob,Focuser"}});
    // Grub has a flag of each group (Ranged, Mob, Disruptor) and a stat row. It is also Hive's
    // StatValue1, so the report must not quote that cell either.
    EXPECT_THAT(report, Not(HasSubstr("Grub")));
    EXPECT_THAT(report, HasSubstr("Hive"));
    // Hive lacks Focuser and Disruptor, Queen lacks Boss and Mob, and Ghost has its three flags
    // but no stat row.
    EXPECT_THAT(report, HasSubstr("Property columns must contain at least one of the following: Focuser, Disruptor"));
    EXPECT_THAT(report, HasSubstr("Property columns must contain at least one of the following: Boss, Mob"));
    EXPECT_THAT(report, HasSubstr("No stat data"));
}

TEST_F(MobDataTest, SpawnChainsFollowTheStatRowsAndEndAtACycle) {
    Load({{"MobStatData", STATS},
          {"MobData", "ID,Property1,Property2,Property3\nGrub,Mob,Melee,Focuser\nOuro,Mob,Melee,Focuser"}});
    EXPECT_THAT(MobStatData::GetDependencyMobIDs("Queen"), ElementsAre("Hive", "Grub"));
    EXPECT_THAT(MobStatData::GetDependencyMobIDs("Grub"), IsEmpty());
    EXPECT_THAT(MobStatData::GetDependencyMobIDs("Lost"), IsEmpty()) << "a spawn without a stat row is not produced";
    EXPECT_THAT(MobStatData::GetDependencyMobIDs("Nobody"), IsEmpty());
    // The walk goes Ouro, Boros, Ouro and stops: the start is not listed, and one error is logged.
    EXPECT_THAT(MobStatData::GetDependencyMobIDs("Ouro"), ElementsAre("Boros"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Ouro spawns back to Ouro")));
    EXPECT_THAT(MobDB::Get("Grub")->OnDataValidate(), IsEmpty());
    EXPECT_THAT(MobDB::Get("Ouro")->OnDataValidate(), HasSubstr("SpawnEnemy comes back to Ouro"));
}

TEST_F(MobDataTest, AMobSetListsItsMobsAndAMissingSetListsThemAll) {
    Load({{"MobStatData", STATS},
          {"MobData", "ID,Property1,EncounterCost,DispenserType\nGrub,Mob,0.5,Mob\nHive,Mob,,\nQueen,Mob,,"},
          {"MobSetData", "ID,MobID,SetID\n1,Queen,Nest\n2,Grub,Nest"}});
    const auto ids = [](const std::vector<Ref<MobData>>& mobs) {
        std::vector<std::string> out;
        for (const Ref<MobData>& mob : mobs) out.push_back(mob->ID());
        return out;
    };
    // A set keeps the order of its MobSetData rows, so Queen comes before Grub.
    EXPECT_THAT(ids(MobSetDB::GetMobSetOrDefaultList("Nest")), ElementsAre("Queen", "Grub"));
    EXPECT_THAT(ids(MobSetDB::GetMobSetOrDefaultList("Nowhere")), ElementsAre("Grub", "Hive", "Queen"));
    EXPECT_FLOAT_EQ(MobDB::Get("Grub")->EncounterCost(), 0.5f);
    // Hive's cost cell is blank and reads as 1, not 0.
    EXPECT_FLOAT_EQ(MobDB::Get("Hive")->EncounterCost(), 1);
    EXPECT_EQ(MobDB::Get("Grub")->DispenserType(), MobData::DispenserTypeEnum::Mob);
    EXPECT_EQ(MobDB::Get("Queen")->Stats()->ID(), "Queen");
}

} // namespace
