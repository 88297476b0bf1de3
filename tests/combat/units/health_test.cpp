/*
 * Checks how a unit's health turns a requested change into an actual one, and how it follows the
 * unit's stats. The modifier tests build a modifier from text, put it on the Brute, send a real
 * hit and compare the health before and after. The remaining tests call the health directly. The
 * Brute has 40 health, and the expected numbers depend on it.
 */
#include <gmock/gmock.h>

#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/health/hp_change_mods.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/so_hit.h"
#include "support/combat_arena.h"
#include "support/content.h"

namespace {

using test::CombatArena;

class HealthTest : public test::CombatArenaTest {
protected:
    void SetUp() override {
        m_Hero = m_Arena.SpawnHero();
        m_Brute = m_Arena.SpawnMob("Brute", {2, 0, 0});
    }

    /// The change that a hit of `amount` makes to the Brute, from the given context.
    float Change(float amount, const HitContext& context) {
        // The result is a difference from m_Before, which the caller must have read just before
        // this call; ChangeWith does so itself.
        float change = 0;
        const Ref<SOHit> hit = CombatArena::MakeHit("Hit", {CombatArena::MakeEffect("Effect", amount)});
        HitInstance::Apply(context, *m_Brute, hit, HitLocation(),
                           [](HitInstance& record) { record.AddResult(HitResult::Hit); });
        change = m_Brute->GetHealth()->GetCurrentHealth() - m_Before;
        return change;
    }
    /// From `startHealth` of the Brute's 40.
    float ChangeWith(const std::string& modifier, float amount, float startHealth = 20) {
        HealthBehaviour& health = *m_Brute->GetHealth();
        float reset = 0;
        // The start is reached by a relative change: from 40 to 20 it is -20. In later calls it
        // also undoes what the previous hit did, so the cases in a loop do not add up.
        health.HealthChanged(startHealth - health.GetCurrentHealth(), true, reset, nullptr);
        health.SetHPChangeModifier(Cast<SOHPChangeModBase>(test::BuildAsset(modifier, "Modifier")));
        // Read after the reset, so that only the hit itself is measured.
        m_Before = m_Brute->GetHealth()->GetCurrentHealth();
        return Change(amount, HitContext(*m_Hero));
    }

    Ref<CombatUnit> m_Hero;
    Ref<CombatUnit> m_Brute;
    float m_Before = 0;
};

std::string Entries(const std::string& mods) {
    return Concat("{ SOHpChangeModUnitProperties: { Mods: [", mods, "] } }");
}

TEST_F(HealthTest, ContributionsCombinePerOperationInAFixedOrder) {
    struct Case {
        std::string Mods;
        float Amount;
        float Expected;
    };
    // Heal amounts are summed, 2 + 3 = 5, so -10 becomes -5. Scaling comes after them although it
    // is listed first: (-10 + 5) * (1 + 0.5) = -7.5. An inverse scale of 1.2 would give a factor
    // of -0.2, but damage stops at 0 instead of becoming a heal. Of two Set entries, -4 wins over
    // -9. An entry for Boss leaves a Mob's -10 alone.
    const Case cases[] = {
        {R"({ TakerUnitProperty: "Mob", Op: "HealAmount", Value: 2 }, { TakerUnitProperty: "Mob", Op: "HealAmount",
            Value: 3 })",
         -10, -5},
        {R"({ TakerUnitProperty: "Mob", Op: "ScaleAmount", Value: 0.5 }, { TakerUnitProperty: "Mob",
            Op: "HealAmount", Value: 2 }, { TakerUnitProperty: "Mob", Op: "HealAmount", Value: 3 })",
         -10, -7.5f},
        {R"({ TakerUnitProperty: "Mob", Op: "InverseScaleAmount", Value: 1.2 })", -10, 0},
        {R"({ TakerUnitProperty: "Mob", Op: "Set", Value: -4 }, { TakerUnitProperty: "Mob", Op: "Set", Value: -9 })",
         -10, -4},
        {R"({ TakerUnitProperty: "Boss", Op: "Set", Value: -1 })", -10, -10},
    };
    for (const Case& test : cases) {
        EXPECT_FLOAT_EQ(ChangeWith(Entries(test.Mods), test.Amount), test.Expected) << test.Mods;
    }
}

TEST_F(HealthTest, AnIntentLimitsAModifierToDamageOrHeals) {
    const std::string damage = R"({ SOHPChangeModGeneric: { HitIntent: "Damage", ModValue: 2 } })";
    // With no operator given, the value of 2 deepens the damage, -10 to -12.
    EXPECT_FLOAT_EQ(ChangeWith(damage, -10), -12);
    EXPECT_FLOAT_EQ(ChangeWith(damage, 10), 10);
    const std::string heal =
        R"({ SOHPChangeModGeneric: { HitIntent: "Heal", ModOperator: "HealAmount", ModValue: 2 } })";
    EXPECT_FLOAT_EQ(ChangeWith(heal, 5), 7);
    EXPECT_FLOAT_EQ(ChangeWith(heal, -5), -5);
    const std::string half = R"({ SOHPChangeModVsHealthPercent: { HitIntent: "Both", Compare: "LessThen",
                                  Percent01: 0.5, ModOperator: "Set", ModValue: 0 } })";
    EXPECT_FLOAT_EQ(ChangeWith(half, -1), -1) << "at exactly half the modifier does not apply";
    // 19 of 40 is 0.475, below the 0.5 limit, so Set makes the change 0; 20 of 40 is not below it.
    EXPECT_FLOAT_EQ(ChangeWith(half, -1, 19), 0);
}

TEST_F(HealthTest, AGiversModifierReadsTheStatsOfTheHitWhenTheGiverIsAbsent) {
    m_Brute->GetHealth()->SetHPChangeModifier(Cast<SOHPChangeModBase>(
        test::BuildAsset(R"({ SOHPChangeModGeneric: { ModValueSource: "Giver", ModValue: 3 } })", "Modifier")));
    // ChangeWith would name the hero as the giver, so this test sets the modifier and the starting
    // health by hand.
    m_Before = m_Brute->GetHealth()->GetCurrentHealth();
    const Ref<AppliedStats> trapStats = AppliedStats::CreateEmpty();
    EXPECT_FLOAT_EQ(Change(-10, HitContext(nullptr, trapStats, Team::TeamA)), -13);
}

TEST_F(HealthTest, TheMaximumFollowsTheStatsAndADeadUnitStaysAtZero) {
    HealthBehaviour& health = *m_Brute->GetHealth();
    // The new stat reaches the maximum in UpdateMaxHP. The 5 damage before it therefore counts
    // against 40: 35 / 40 = 0.875, and 0.875 * 25 = 21.875.
    const int handle =
        m_Brute->Stats()->ModifyStat(CoreUnitStat::HP, AppliedStats::ModType::Add, -15, AppliedStats::ModSource::Affix);
    float change = 0;
    health.HealthChanged(-5, true, change, nullptr);
    health.UpdateMaxHP();
    EXPECT_FLOAT_EQ(health.GetMaxHealth(), 25);
    // Half of 25 is 12.5, and the maximum armour comes out as the whole number 12.
    EXPECT_FLOAT_EQ(health.GetMaxArmour(), 12);
    EXPECT_FLOAT_EQ(health.GetCurrentHealth(), 21.875f) << "the fraction of health is kept";

    health.HealthChanged(-100, true, change, nullptr);
    ASSERT_TRUE(health.IsDead());
    // The maximum may rise again here, but keeping the fraction of 0 health still gives 0.
    m_Brute->Stats()->RemoveMod(CoreUnitStat::HP, handle);
    health.UpdateMaxHP();
    EXPECT_FLOAT_EQ(health.GetCurrentHealth(), 0) << "an affix that ends during a death raises no one";
    EXPECT_TRUE(health.IsDead());
}

TEST_F(HealthTest, TheShownHealthRoundsUpUnlessItIsFull) {
    HealthBehaviour& health = *m_Brute->GetHealth();
    float change = 0;
    // 39.2 health is shown as 40, so a slightly hurt unit can look unhurt.
    health.HealthChanged(-0.8f, true, change, nullptr);
    EXPECT_EQ(health.GetDisplayHealth(), 40);
    health.HealthChanged(0.8f, true, change, nullptr);
    // Armour counts in the shown number: 40 + 2.5 = 42.5, shown as 43.
    health.SetArmour(2.5f, change);
    EXPECT_EQ(health.GetDisplayHealth(), 43);
}

} // namespace
