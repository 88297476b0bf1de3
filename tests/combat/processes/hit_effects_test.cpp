#include <gmock/gmock.h>

#include "combat/processes/hp_change_effects.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/so_hit.h"
#include "engine/base/random.h"
#include "support/combat_arena.h"
#include "support/content.h"

namespace {

using test::CombatArena;

/// Runs after every effect of its hit and writes down the hit's results.
class ResultProbe : public SOHitEffect {
    QUOR_TYPE(ResultProbe);

public:
    bool IsHostile() const override { return false; }
    int Priority() const override { return 20000; }
    void Apply(HitInstance& hit) override { m_Results = hit.Results(); }

    int m_Results = 0;
};

class HitEffectsTest : public test::CombatArenaTest {
protected:
    void SetUp() override {
        m_Hero = m_Arena.SpawnHero({0, 0, 0});
        m_Brute = m_Arena.SpawnMob("Brute", {3, 0, 0});
        Step();
    }
    /// The hero's hit of this one effect, written as content, on a Brute at its full 40 health.
    int HitBrute(std::string_view effect) {
        if (m_Brute->GetHealth()->IsDead()) {
            m_Brute->DestroyImmediate();
            m_Brute = CombatArena::SpawnFromLoader("Brute", {3, 0, 0}, Team::TeamB);
        }
        CombatArena::Hit(*m_Hero, *m_Brute, m_Restore);
        const auto hp = Cast<SOHitEffect>(test::BuildAsset(effect, "Effect"));
        CombatArena::Hit(*m_Hero, *m_Brute, CombatArena::MakeHit("Hit", {hp, m_Probe}));
        return m_Probe->m_Results;
    }
    float BruteHealth() const { return m_Brute->GetHealth()->GetCurrentHealth(); }

    Ref<ResultProbe> m_Probe = New<ResultProbe>();
    Ref<SOHit> m_Restore = CombatArena::MakeHit("Restore", {CombatArena::MakeEffect("Restore", 100)});
    Ref<CombatUnit> m_Hero;
    Ref<CombatUnit> m_Brute;
};

TEST_F(HitEffectsTest, HealthEffectsChangeTheTakersHealthByTheirKind) {
    const int crit = HitResultBit(HitResult::Crit);
    const int death = HitResultBit(HitResult::DeathBlow);
    const struct {
        const char* effect;
        float health;
        int results;
    } cases[] = {
        {"{ SOHitEffectDamage: { Damage: 10 } }", 30, 0},
        {"{ SOHitEffectDamage: { Damage: 10, CritChance: 1, CritDamage: 1.5 } }", 15, crit},
        {"{ SOHitEffectDamage: { Damage: -5, CritChance: 1, CritDamage: 1 } }", 40, crit},
        {"{ SOHitEffectDamage: { Damage: 45 } }", 0, death},
        {"{ SOHitEffectDamagePercent: { PercentHp: 0.4 } }", 24, 0},
        {"{ SOHitEffectDamagePercent: { PercentHp: -0.4 } }", 40, 0},
        {"{ SOHitEffectPercentHealthDamage: { HealthPercent: 0.25 } }", 30, 0},
        {"{ SOHitEffectPercentHealthDamage: { HealthPercent: -1 } }", 40, 0},
        {"{ SOHitEffectHeal: { Heal: 10 } }", 40, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        const int results = HitBrute(c.effect);
        EXPECT_FLOAT_EQ(BruteHealth(), c.health);
        EXPECT_EQ(results & (crit | death), c.results);
    }
}

TEST_F(HitEffectsTest, OnlyAHitThatCanBeCriticalDrawsARandomNumber) {
    // The taker's dodge draws once a hit; a damage effect that cannot be critical draws nothing more.
    const auto stateAfter = [&](std::string_view effect) {
        engine::Random::InitState(7);
        HitBrute(effect);
        return engine::Random::State();
    };
    // The first hit warms the effect pool, whose new instances draw for their particles.
    stateAfter("{ SOHitEffectDamage: { Damage: 10 } }");
    const engine::RandomState plain = stateAfter("{ SOHitEffectDamage: { Damage: 10 } }");
    EXPECT_EQ(stateAfter("{ SOHitEffectDamage: { Damage: 10, CritChance: 0.25 } }"), plain);
    EXPECT_EQ(stateAfter("{ SOHitEffectDamage: { Damage: 10, CritDamage: 1.5 } }"), plain);
    EXPECT_NE(stateAfter("{ SOHitEffectDamage: { Damage: 10, CritChance: 0.25, CritDamage: 1.5 } }"), plain);
    // Some of the hits land critically, for 2.5 times the damage, and the others deal the damage.
    int crits = 0;
    for (int i = 0; i < 30; ++i) {
        const bool critical = HitBrute("{ SOHitEffectDamage: { Damage: 10, CritChance: 0.25, CritDamage: 1.5 } }") &
                              HitResultBit(HitResult::Crit);
        EXPECT_FLOAT_EQ(BruteHealth(), critical ? 15 : 30);
        crits += critical;
    }
    EXPECT_GT(crits, 0);
    EXPECT_LT(crits, 30);
}

} // namespace

QUOR_REGISTER(ResultProbe) {}
