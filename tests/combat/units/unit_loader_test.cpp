/*
 * Loads mobs by their ID through the arena's loader and checks which ones it wants, which handles
 * become valid and what can be spawned from them. Loading spans several frames, so a test starts
 * it, steps until the setup is complete and only then reads the handles.
 */
#include <gmock/gmock.h>

#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/loading/unit_loader.h"
#include "run/bundle_unit_handle.h"
#include "support/combat_arena.h"

namespace {

using test::CombatArena;
using testing::ElementsAre;
using testing::HasSubstr;

/// The arena's mobs, and two whose templates are wrong.
const std::map<std::string, std::string> SHEETS = {
    {"MobData",
     "ID,UnitPrefab,ModelPrefab,Property1\n"
     "Brute,Mob,BruteModel,Mob\n"
     "Spitter,Mob,SpitterModel,Mob\n"
     "Broodmother,Broodmother,BroodmotherModel,Boss\n"
     "Lost,Nowhere,BruteModel,Mob\n"
     "Shell,BruteModel,BruteModel,Mob"},
};

class UnitLoaderTest : public EngineTest {
protected:
    CombatArena m_Arena{SHEETS};
    // Declared after the arena because it is initialised from it, and members are built in the
    // order of their declaration.
    Ref<UnitLoader> m_Loader = m_Arena.Loader();
};

TEST_F(UnitLoaderTest, AMobBringsTheChainOfMobsItSpawnsAndALoadIsMadeOnce) {
    m_Loader->StartLoadingUnit("Broodmother");
    // Read before any step: the whole chain is known as soon as the load is started.
    EXPECT_THAT(m_Loader->WantedIDs(), ElementsAre("Broodmother", "Spitter", "Brute"));
    EXPECT_FALSE(m_Loader->IsSetupComplete());
    ASSERT_TRUE(StepUntil([&] { return m_Loader->IsSetupComplete(); }));
    for (const char* id : {"Broodmother", "Spitter", "Brute"}) EXPECT_TRUE(m_Loader->GetUnitHandle(id)->IsValid());

    const Ref<BundleUnitHandle> brute = m_Loader->GetUnitHandle("Brute");
    m_Loader->StartLoadingUnits(std::vector<std::string>{"Brute"});
    EXPECT_THAT(m_Loader->WantedIDs(), ElementsAre("Brute")) << "an encounter replaces the wanted mobs";
    EXPECT_EQ(m_Loader->GetUnitHandle("Brute"), brute);
    // True without another step, since the Brute's handle was loaded by the first call.
    EXPECT_TRUE(m_Loader->IsSetupComplete());
}

TEST_F(UnitLoaderTest, BadMobsAreReportedOneByOneAndTheRestLoadsAndSpawns) {
    // Ghost has no row, Lost names a template that does not exist, and Shell names a model as its
    // unit template. Setup still completes with all of them in the list.
    m_Loader->StartLoadingUnits(std::vector<std::string>{"Ghost", "Lost", "Brute", "Shell"});
    ASSERT_TRUE(StepUntil([&] { return m_Loader->IsSetupComplete(); }));
    EXPECT_THAT(TakeErrors(), testing::IsSupersetOf({HasSubstr("Invalid unit (missing from MobDB) Ghost"),
                                                     HasSubstr("Cannot load template Nowhere of unit Lost")}));
    EXPECT_TRUE(m_Loader->GetUnitHandle("Brute")->IsValid());
    EXPECT_FALSE(m_Loader->GetUnitHandle("Lost")->IsValid());

    EXPECT_FALSE(m_Arena.Manager()->Spawn(*m_Loader->GetUnitHandle("Lost"), {}, {}, Team::TeamB));
    // Shell fails only here, when the spawn looks for the unit component in the loaded template.
    EXPECT_FALSE(m_Arena.Manager()->Spawn(*m_Loader->GetUnitHandle("Shell"), {}, {}, Team::TeamB));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Invalid handle"),
                                          HasSubstr("Unit prefab does not have Unit component BruteModel")));
    EXPECT_TRUE(CombatArena::SpawnFromLoader("Brute", {}, Team::TeamB));
    Step();
    EXPECT_EQ(m_Arena.Manager()->GetUnitList().size(), 1u) << "nothing half made is registered";
}

} // namespace
