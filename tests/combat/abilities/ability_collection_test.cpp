/*
 * Follows abilities from the pick to their effect on a hero in a combat arena: stat rows change
 * her numbers, and upgrades become copies that her collection initializes, updates and terminates.
 * Abilities reach her through the ability manager, from the stored result of a resumed run, or
 * from the gear in the loadout. The last two are set up before she is spawned, because her
 * collection picks them up when it starts. A counting upgrade records what happens to its copies,
 * and small tables written in the test supply the content.
 */
#include <gmock/gmock.h>

#include "account/prefs/account_prefs.h"
#include "app/states/game_state_manager.h"
#include "combat/abilities/ability_collection_behaviour.h"
#include "combat/abilities/ability_data.h"
#include "combat/abilities/ability_manager.h"
#include "combat/abilities/upgrades/so_ability_upgrade.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/so_hit.h"
#include "core/services/director.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "support/account_test.h"
#include "support/combat_arena.h"
#include "support/content.h"
#include "support/pixels.h"

namespace {

using testing::ElementsAre;

/// Counts what the collection does to its copies.
class CountingUpgrade : public SOAbilityUpgrade {
    QUOR_TYPE(CountingUpgrade);

public:
    // The counters are static because the collection makes the copies itself and the test holds
    // none of them. They outlive a test, so SetUp has to clear them.
    static inline int Initialized = 0;
    static inline int Terminated = 0;
    static inline int Resumed = 0;
    static inline int Updates = 0;

protected:
    void OnUpdate() override { ++Updates; }
    void OnInitialize() override {
        ++Initialized;
        // The flag is read while the copy initializes, so this counts only the copies that already
        // know of the resume at that point.
        Resumed += ResumedRun() ? 1 : 0;
    }
    void OnTerminate() override { ++Terminated; }
};

// Each entry is a table as comma-separated text with its column names in the first line.
// DamageBoostMinor has a stat row and no upgrade, Fury an upgrade and no stat, and Counted has
// both, so a test can tell the two effects apart. The gear abilities have upgrades only.
std::map<std::string, std::string> Sheets() {
    return {
        {"AbilityData",
         "ID,MaxUses,Ability1\nDamageBoostMinor,-1,\nFury,2,Upg_Fury\nVigour,3,Upg_Vigour\nFocus,1,\n"
         "Counted,-1,Upg_Count"},
        {"AbilityStatData",
         "ID,StatType1,StatValue1\nDamageBoostMinor,Damage,3\nFury,,\nVigour,HP,50\nFocus,CritChance,0.2\n"
         "Counted,Damage,1"},
        {"AccountPropertyData", "ID,BaselineValue,MaxValue,Enabled\nAbilityAcquired,1,1000000,T"},
        // A run's loadout carries the default weapon, which is a gear row; the ring grants a gear ability from level 1
        // and another from level 3.
        {"GearData",
         "ID,Slot,Rarity,AbilityID1,AbilityID2,AbilityLevel2\nWpn_Pistol_Default,Weapon,Common,,,\n"
         "Rng_Counting,Ring,Common,Gear_Counted,Gear_Fury,3"},
        {"GearAbilityData", "ID,Ability1\nGear_Counted,Upg_Count\nGear_Fury,Upg_Fury"},
        {"AbilityCatalogData", "ID,Database\nRun,AbilityDB\nGear,GearAbilityDB"},
    };
}

/// The arena's hero with her ability collection, and the loader that battles have.
class AbilityCollectionTest : public EngineTest {
protected:
    // The added asset gives the name Upg_Count, which the tables use, to the counting upgrade.
    AbilityCollectionTest() : m_Arena(Sheets(), {{"content/abilities/Upg_Count.asset", "{ CountingUpgrade: {} }"}}) {}

    void SetUp() override {
        CountingUpgrade::Initialized = CountingUpgrade::Terminated = CountingUpgrade::Resumed =
            CountingUpgrade::Updates = 0;
        const Ref<Services::AbilityLoader> loader = Director::GetOrCreate<Services::AbilityLoader>();
        // The upgrades load over several frames. A pick made before they are there would fail as a
        // missing upgrade.
        ASSERT_TRUE(StepUntil([&] { return loader->IsLoadingDone(); }));
    }
    // The arena goes first, while the manager and the loader that its units used still exist. Both
    // are then destroyed, so that the next test's GetOrCreate makes new ones.
    void TearDown() override {
        m_Arena.TearDown();
        Director::Destroy<AbilityManager>();
        Director::Destroy<Services::AbilityLoader>();
    }

    static float Damage(const CombatUnit& unit) { return unit.Stats()->GetFloat(CoreUnitStat::Damage); }
    // Names the copies in the order the collection holds them, with one entry for each copy, so
    // two gains of an ability give its name twice.
    static std::vector<std::string> Copies(const CombatUnit& unit) {
        std::vector<std::string> names;
        for (const auto& copy : unit.GetSceneObject()->GetComponent<AbilityCollectionBehaviour>()->Instances())
            names.push_back(copy->Name());
        return names;
    }

    test::CombatArena m_Arena;
};

TEST_F(AbilityCollectionTest, APickThroughTheManagerRaisesTheHerosDamageEachTime) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero();
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {3, 0, 2});
    Step();
    ASSERT_FLOAT_EQ(Damage(*hero), 10);
    const Ref<AbilityManager> manager = Director::GetOrCreate<AbilityManager>();
    // The hero's strike reads her damage, and its hit text shows it over the Brute.
    const auto strike = Cast<SOHit>(test::BuildAsset(
        R"({ SOHit: { Effects: [{ SOHitEffectDamage: { Damage: { Stat: "Damage" } } }] } })", "Strike"));
    // Measures a strike by the Brute's health before and after it, so the strikes can be repeated
    // without restoring the health.
    const auto lost = [&] {
        const float before = brute->GetHealth()->GetCurrentHealth();
        test::CombatArena::Hit(*hero, *brute, strike);
        return before - brute->GetHealth()->GetCurrentHealth();
    };
    EXPECT_FLOAT_EQ(lost(), 10);
    Step(6);
    test::SaveScreenshot("arena-strike-before-picks");

    // As the level-up menu does it: deal the cards, then take one.
    const std::vector<Ref<AbilityData>> offer = manager->Roll("Arena", 3, true);
    ASSERT_EQ(offer.size(), 3u);
    manager->AddAbility(AbilityDB::Get("DamageBoostMinor"));
    EXPECT_FLOAT_EQ(Damage(*hero), 13) << "the stat row adds its damage";
    manager->AddAbility(AbilityDB::Get("Fury"));
    EXPECT_FLOAT_EQ(Damage(*hero), 19.5f) << "the upgrade's copy multiplies it";
    manager->AddAbility(AbilityDB::Get("DamageBoostMinor"));
    // The added damage is summed before Fury's factor of 1.5: (10 + 3) x 1.5 = 19.5, and now (10 +
    // 3 + 3) x 1.5 = 24. Adding 3 after the factor would give 22.5.
    EXPECT_FLOAT_EQ(Damage(*hero), 24) << "a second gain applies the row again";
    StepFor(1.5f);
    EXPECT_FLOAT_EQ(lost(), 24);
    Step(6);
    test::SaveScreenshot("arena-strike-after-picks");
    // DamageBoostMinor has no upgrade, so its two gains leave no copy.
    EXPECT_THAT(Copies(*hero), ElementsAre("Upg_Fury"));
    EXPECT_EQ(manager->GetAbilityCount("DamageBoostMinor"), 2);
    // Picks are numbered from 1 across all abilities; Fury was number 2.
    EXPECT_THAT(manager->GetSelectionOrderForAbility("DamageBoostMinor"), ElementsAre(1, 3));
}

TEST_F(AbilityCollectionTest, AnAbilityWithoutUpgradesStillChangesStatsAndAMaxHealthRefreshFollows) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero();
    Step();
    Director::GetOrCreate<AbilityManager>()->AddAbility(AbilityDB::Get("Vigour"));
    EXPECT_FLOAT_EQ(hero->GetHealth()->GetMaxHealth(), 250);
    // She is unhurt, so keeping the fraction means that her current health rises to the new
    // maximum with it.
    EXPECT_FLOAT_EQ(hero->GetHealth()->GetCurrentHealth(), 250) << "the health keeps its fraction";
}

TEST_F(AbilityCollectionTest, AnUnknownUpgradeIsLeftOutAndTheRestOfTheAbilityApplies) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero();
    Step();
    const Ref<AbilityCollectionBehaviour> collection =
        hero->GetSceneObject()->GetComponent<AbilityCollectionBehaviour>();
    // Without the loader Fury's upgrade cannot be found. The collection is fetched beforehand, so
    // only the upgrade is missing.
    Director::Destroy<Services::AbilityLoader>();
    EXPECT_THROW(collection->AddAbilityAndStats(AbilityDB::Get("Fury"), false), std::exception)
        << "a development build raises the missing upgrade";
    EXPECT_TRUE(collection->Instances().empty());
}

TEST_F(AbilityCollectionTest, ACopyGainedMidFightIsDrivenFromTheNextFrameOn) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero();
    Step();
    const Ref<AbilityManager> manager = Director::GetOrCreate<AbilityManager>();
    manager->AddAbility(AbilityDB::Get("Counted"));
    Step(3);
    EXPECT_EQ(CountingUpgrade::Updates, 3);
    // The copies of each kind were answered for one: the second must be among them from the next frame on.
    manager->AddAbility(AbilityDB::Get("Counted"));
    Step(2);
    // One copy ran for three frames, then two copies for two frames: 3 + 4 = 7.
    EXPECT_EQ(CountingUpgrade::Updates, 3 + 2 * 2);
    hero->DestroyImmediate();
    Step();
    EXPECT_EQ(CountingUpgrade::Updates, 7) << "none is driven once the collection is gone";
}

TEST_F(AbilityCollectionTest, AResumedRunRestoresEachGainAndEveryCopyIsTerminatedOnce) {
    test::CreateAccount();
    AccountBattle::StartSandbox();
    // The account wears no weapon: the run takes the default one, and says so.
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("doesn't have a weapon equipped")));
    GameStateManager::RequestState(GameState::None);
    const Ref<AccountBattle> battle = Director::Get<AccountBattle>();
    // The stored counts and the resumed flag have to be in place before the hero is spawned, since
    // her collection restores them as it starts.
    battle->Result()->Abilities = {{"Fury", 2}, {"DamageBoostMinor", 1}, {"Counted", 2}};
    AccountPrefs::SetResumed(true);

    const Ref<CombatUnit> hero = m_Arena.SpawnHero();
    Step();
    // Fury's two copies add their halves, 1 + 0.5 + 0.5 = 2, and do not multiply to 2.25. So 15 x
    // 2 = 30.
    EXPECT_FLOAT_EQ(Damage(*hero), (10 + 3 + 2) * 2) << "two copies of Fury over the edge and two counted rows";
    EXPECT_THAT(Copies(*hero), ElementsAre("Upg_Fury", "Upg_Fury", "Upg_Count", "Upg_Count"));
    EXPECT_EQ(CountingUpgrade::Initialized, 2);
    EXPECT_EQ(CountingUpgrade::Resumed, 2) << "copies made while restoring know the run was resumed";

    const Ref<AbilityManager> manager = Director::GetOrCreate<AbilityManager>();
    EXPECT_EQ(manager->GetAbilityCount("Fury"), 2);
    // A restored ability takes one place in the order, whatever its count: Fury has two copies but
    // only the number 1, and DamageBoostMinor follows as 2.
    EXPECT_THAT(manager->GetSelectionOrderForAbility("Fury"), ElementsAre(1));
    EXPECT_THAT(manager->GetSelectionOrderForAbility("DamageBoostMinor"), ElementsAre(2));
    EXPECT_THAT(manager->Roll("Arena", 2, false), testing::Not(testing::Contains(AbilityDB::Get("Fury"))))
        << "Fury is at its limit of two";

    manager->AddAbility(AbilityDB::Get("Focus"));
    EXPECT_EQ(battle->Result()->Abilities.at("Focus"), 1) << "the run keeps the counts";
    EXPECT_THAT(battle->Result()->AbilityOrder, ElementsAre("Fury", "DamageBoostMinor", "Counted", "Focus"));

    manager->AddAbility(AbilityDB::Get("Counted"));
    EXPECT_EQ(CountingUpgrade::Resumed, 2) << "a gain after the restore is no resume";
    hero->DestroyImmediate();
    // Two restored copies and one gained later make three. As many ends as starts means that none
    // was missed or ended twice.
    EXPECT_EQ(CountingUpgrade::Terminated, 3);
    EXPECT_EQ(CountingUpgrade::Initialized, 3);
}

TEST_F(AbilityCollectionTest, AWornPieceGrantsTheUpgradesOfItsLevelsAbilitiesWithoutTheirStatsOrACount) {
    test::CreateAccount();
    AccountBattle::StartSandbox();
    // The account wears no weapon: the run takes the default one, and says so.
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("doesn't have a weapon equipped")));
    GameStateManager::RequestState(GameState::None);
    const Ref<Loadout> loadout = Director::Get<AccountBattle>()->Context()->GetLoadout();
    // The ring is put on before the hero is spawned, because her collection takes the loadout's
    // abilities when it starts.
    loadout->Gear()["Ring01"] = "Rng_Counting";
    std::vector<std::string> granted;
    for (const Ref<BaseAbilityData>& ability : loadout->CreateGarbageInstancesAndGetAbilities())
        granted.push_back(ability->ID());
    EXPECT_THAT(granted, ElementsAre("Gear_Counted")) << "the ring is at level 1, and its second ability is from 3";

    const Ref<CombatUnit> hero = m_Arena.SpawnHero();
    Step();
    // The ring's second ability needs level 3, so no Upg_Fury appears; its copy would also have
    // raised the damage checked below.
    EXPECT_THAT(Copies(*hero), ElementsAre("Upg_Count"));
    EXPECT_EQ(CountingUpgrade::Initialized, 1);
    // The run was not resumed, so a copy granted by gear must not take itself for a restored one.
    EXPECT_EQ(CountingUpgrade::Resumed, 0);
    EXPECT_FLOAT_EQ(Damage(*hero), 10) << "a gear ability brings no stat row";
    EXPECT_EQ(Director::GetOrCreate<AbilityManager>()->GetAbilityCount("Gear_Counted"), 0)
        << "the run does not count what the loadout grants";
    hero->DestroyImmediate();
    EXPECT_EQ(CountingUpgrade::Terminated, 1);
}

} // namespace

// Registers the type with the engine, so that the asset text in the fixture can name
// CountingUpgrade and have one built.
QUOR_REGISTER(CountingUpgrade) {}
