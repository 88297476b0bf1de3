/*
 * Covers the hooks through which upgrades and affixes alter a projectile: stat changes when it
 * spawns, and triggers added to it. The fixture fires projectiles from a spawned hero. Two tests
 * call the hooks by hand, while the last one puts an upgrade into the hero's ability collection
 * and lets firing call it. Trigger copies have a life of their own there: the upgrade adds a copy
 * to a flight, keeps it once the flight stops, hands it to the next one and destroys it when the
 * upgrade ends.
 */
#include <gmock/gmock.h>

#include "combat/abilities/ability_collection_behaviour.h"
#include "combat/abilities/affix_passives.h"
#include "combat/abilities/upgrades/projectile_upgrades.h"
#include "combat/processes/processor.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/so_hit.h"
#include "engine/reflect/value.h"
#include "support/combat_arena.h"
#include "support/content.h"
#include "support/projectile_parts.h"

namespace {

using test::CombatArena;

/// The hooks by which abilities and affixes change the projectiles that their unit fires.
class ProjectileSourcesTest : public test::CombatArenaTest {
protected:
    void SetUp() override {
        m_Hero = m_Arena.SpawnHero({1, 0, 2});
        Step();
    }
    // The kind is the one thing that tests vary, because the affix tells an original shot from a
    // sub-projectile.
    Ref<Projectile2> Shoot(Projectile2::SubProjectileType kind = Projectile2::SubProjectileType::Original) {
        return Projectile2::Create(m_Parts.Arrow(), ProjectileContext(*m_Hero), nullptr, {1, 0, 0}, {2, 1, 2}, m_Hit,
                                   nullptr, 0, kind);
    }
    template <class T>
    Ref<T> Upgrade(std::string_view fields) {
        // Initialize ties an upgrade to one unit, so it is called on a copy and the asset stays as
        // built. The copy is in no collection, so firing doesn't reach its hooks and the tests
        // call them directly.
        const auto asset = test::BuildAsset(Concat("{ ", TypeOf<T>().Name(), ": { ", fields, " } }"), "Upgrade");
        const Ref<T> copy = Cast<T>(engine::Instantiate(Cast<SOAbilityUpgrade>(asset)));
        copy->Initialize(*m_Hero, "Ability", false);
        return copy;
    }

    test::ProjectileParts m_Parts;
    Ref<SOHit> m_Hit = CombatArena::MakeHit("Arrow", {CombatArena::MakeEffect("Pierce", -15)});
    Ref<CombatUnit> m_Hero;
};

TEST_F(ProjectileSourcesTest, AProjectileStatUpgradeChangesOnlyTheFlightsItAllows) {
    const auto sharper = Upgrade<SOAbilityModifyProjectileStat>(R"(ModifierValue: 4, Modifier: "Add", Stat: "Damage")");
    // The amounts lie far apart, so the total tells which upgrade worked: +4 is sharper alone,
    // +104 is both.
    const auto rebound = Upgrade<SOAbilityModifyProjectileStatIfBounced>(
        R"(ModifierValue: 100, Modifier: "Add", Stat: "Damage", RequiredBounceCount: 2)");
    const Ref<Projectile2> flight = Shoot();
    ASSERT_TRUE(flight);
    const float before = flight->Stats()->GetFloat(CoreUnitStat::Damage);
    const float hero = m_Hero->Stats()->GetFloat(CoreUnitStat::Damage);

    sharper->OnProjectileSpawned(*flight, nullptr);
    EXPECT_FLOAT_EQ(flight->Stats()->GetFloat(CoreUnitStat::Damage), before + 4) << "no spawn source is allowed";
    EXPECT_FLOAT_EQ(m_Hero->Stats()->GetFloat(CoreUnitStat::Damage), hero) << "the flight's own copy changes";
    // The upgrade names no allowed source. That lets a flight through whose source is null, as
    // above, but refuses one that comes with a source.
    sharper->OnProjectileSpawned(*flight, New<SOProjectileSpawnSource>());
    EXPECT_FLOAT_EQ(flight->Stats()->GetFloat(CoreUnitStat::Damage), before + 4) << "another source is not";

    // A single wall bounce falls short of the required 2. Below, one from a wall and one from a
    // unit are summed to 2, and the 100 comes on top of the 4.
    flight->Context().BouncesCount = {{"Wall", 1}};
    rebound->OnProjectileSpawned(*flight, nullptr);
    EXPECT_FLOAT_EQ(flight->Stats()->GetFloat(CoreUnitStat::Damage), before + 4) << "one bounce of two";
    flight->Context().BouncesCount = {{"Wall", 1}, {"Unit", 1}};
    rebound->OnProjectileSpawned(*flight, nullptr);
    EXPECT_FLOAT_EQ(flight->Stats()->GetFloat(CoreUnitStat::Damage), before + 104) << "bounces of every kind count";
}

TEST_F(ProjectileSourcesTest, TriggerSourcesAddTheirTriggersOncePerFlightThatPassesTheirTests) {
    // The entries made here all point to the same template trigger, so a source that added it
    // without copying would be caught by the comparison further down.
    const auto slot = [this] {
        ProjectileTrigger::TriggerForList entry;
        entry.m_Trigger = m_Parts.m_Trigger;
        return entry;
    };
    // None asks for no property, so original and sub flights both pass this test and differ only
    // by the sub-projectile rule.
    const auto upgrade = Upgrade<SOAbilityProjectileTrigger>(R"(RequireProperties: "None")");
    test::SetField(*upgrade, "m_Trigger", slot());
    const auto affixAsset = Cast<SOAffixProjectileTrigger>(
        test::BuildAsset(R"({ SOAffixProjectileTrigger: { RequireProperties: "None" } })", "Affix"));
    // The slots are set on the asset before it is pushed, so the process starts with them. Two
    // slots also give the affix a count that differs from the upgrade's one.
    test::SetField(*affixAsset, "m_Triggers", std::vector{slot(), slot()});
    const auto affix = Cast<SOAffixProjectileTrigger>(m_Hero->Processor()->PushProcess(affixAsset));
    ASSERT_TRUE(affix);

    struct Case {
        Projectile2::SubProjectileType Kind;
        size_t FromAffix;
    };
    for (const Case& c :
         {Case{Projectile2::SubProjectileType::Original, 2}, Case{Projectile2::SubProjectileType::Sub, 0}}) {
        const Ref<Projectile2> flight = Shoot(c.Kind);
        ASSERT_TRUE(flight);
        std::vector<IProjectileTriggerSource::Entry> list;
        // The second gathering asks the same sources about the same flight with the same list. It
        // must add nothing, or the counts would be 2 for the upgrade and 4 for the affix.
        for (int gathering = 0; gathering < 2; ++gathering) {
            upgrade->AddTriggers(*flight, list);
            affix->AddTriggers(*flight, list);
        }
        // The first half of an entry is the source that added it, compared by address.
        const auto from = [&list](const Object* source) {
            return static_cast<size_t>(
                std::ranges::count_if(list, [source](const auto& entry) { return entry.first.Get() == source; }));
        };
        EXPECT_EQ(from(upgrade.Get()), 1u) << "the upgrade has no sub-projectile test";
        EXPECT_EQ(from(affix.Get()), c.FromAffix);
        for (const auto& entry : list) {
            EXPECT_NE(entry.second->Trigger(), m_Parts.m_Trigger) << "each entry holds its own copy";
            // These copies were gathered by hand into a local list, so the test destroys them
            // itself.
            entry.second->DestroyInstance();
        }
    }
}

TEST_F(ProjectileSourcesTest, ATriggerCopyBackFromItsFlightServesTheNextOneAndGoesWithItsUpgrade) {
    const auto upgrade = Upgrade<SOAbilityProjectileTrigger>(R"(RequireProperties: "None")");
    ProjectileTrigger::TriggerForList slot;
    slot.m_Trigger = m_Parts.m_Trigger;
    test::SetField(*upgrade, "m_Trigger", slot);
    Ref<AbilityCollectionBehaviour> collection = m_Hero->GetSharedComponent<AbilityCollectionBehaviour>();
    // The hero may lack this shared component. One added now has to be given its unit before it
    // takes upgrades.
    if (!collection) {
        collection = Cast<AbilityCollectionBehaviour>(m_Hero->AddSharedComponent(TypeOf<AbilityCollectionBehaviour>()));
        collection->OnInitializeUnit(*m_Hero);
    }
    ASSERT_TRUE(collection);
    collection->AddUpgrade(upgrade, "Ability", false);
    // The collection runs an instance of its own, found last in its list. Ending the upgrade has
    // to go through that instance, not through the one passed in.
    const auto copy = Cast<SOAbilityProjectileTrigger>(collection->Instances().back());

    // Added triggers come before the template's own.
    const auto added = [](const Projectile2& flight) {
        // The template brings a trigger of its own, so a count of 1 means that nothing was added,
        // and the answer is null.
        return flight.GetTriggerCount() > 1 ? flight.GetTriggerInstance(0).m_Trigger : Ref<ProjectileTrigger>();
    };
    const Ref<Projectile2> first = Shoot();
    ASSERT_TRUE(first);
    const Ref<ProjectileTrigger> trigger = added(*first);
    ASSERT_TRUE(trigger) << "the upgrade added its copy";
    first->OnStop(true);
    // A Ref tests false once its object is destroyed, so holding one here doesn't hide a copy that
    // was thrown away.
    EXPECT_TRUE(trigger) << "the copy is kept once its flight is over";
    const Ref<Projectile2> second = Shoot();
    ASSERT_TRUE(second);
    EXPECT_EQ(added(*second), trigger) << "and serves the next flight";

    // The flight is stopped first, so that the copy is back with the upgrade when that ends. The
    // step after Terminate lets the destruction take effect before the check.
    second->OnStop(true);
    copy->Terminate();
    Step();
    EXPECT_FALSE(trigger) << "the upgrade's end destroys the copies it keeps";
}

} // namespace
