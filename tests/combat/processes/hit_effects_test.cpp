/*
 * Sends hits from a hero to a Brute in a combat arena and checks what their effects leave behind:
 * health, result bits, the state of the random generator, the log of applied effects and the yaws
 * of spawned shots. Effects are written as content text and built at run time. HitBrute restores
 * the target first, then puts the effect and a probe into one hit, so the result bits it returns
 * belong to that hit. The random state, the smite counters and the effect log are static and
 * outlive a single hit, so order matters within these tests.
 */
#include <gmock/gmock.h>

#include "combat/processes/hit_effects.h"
#include "combat/processes/hp_change_effects.h"
#include "combat/projectiles/projectile2.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/so_hit.h"
#include "engine/base/format.h"
#include "engine/base/random.h"
#include "support/combat_arena.h"
#include "support/content.h"
#include "support/projectile_parts.h"

namespace {

using test::CombatArena;
using testing::FloatNear;
using testing::Pointwise;

/// Runs after every effect of its hit and writes down the hit's results.
class ResultProbe : public SOHitEffect {
    QUOR_TYPE(ResultProbe);

public:
    bool IsHostile() const override { return false; }
    int Priority() const override { return 20000; }
    void Apply(HitInstance& hit) override { m_Results = hit.Results(); }

    // Overwritten by each hit that carries the probe. Read it straight after the hit; a hit whose
    // effects do not run would leave the previous value here.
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
        // A case that kills leaves a dead Brute behind, so the next call puts a fresh one in its
        // place. m_Brute may therefore refer to another unit after a call; do not keep a pointer
        // to its parts across calls.
        if (m_Brute->GetHealth()->IsDead()) {
            m_Brute->DestroyImmediate();
            m_Brute = CombatArena::SpawnFromLoader("Brute", {3, 0, 0}, Team::TeamB);
        }
        // Restores 100, well over the maximum of 40, and health stops at the maximum. This hit
        // must come before the measured one and does not carry the probe.
        CombatArena::Hit(*m_Hero, *m_Brute, m_Restore);
        const auto hp = Cast<SOHitEffect>(test::BuildAsset(effect, "Effect"));
        CombatArena::Hit(*m_Hero, *m_Brute, CombatArena::MakeHit("Hit", {hp, m_Probe}));
        return m_Probe->m_Results;
    }
    float BruteHealth() const { return m_Brute->GetHealth()->GetCurrentHealth(); }

    Ref<ResultProbe> m_Probe = New<ResultProbe>();
    // The asset names are the ones the effects below refer to in their text. Smite changes health
    // by 0, so it shows only as a name in the log of applied effects.
    test::ProjectileParts m_Parts = [] {
        test::ProjectileParts parts;
        parts.m_Assets["Arrow"] = parts.Arrow();
        parts.m_Assets["Smite"] = CombatArena::MakeHit("Smite", {CombatArena::MakeEffect("Smite", 0, 0)});
        return parts;
    }();
    Ref<SOHit> m_Restore = CombatArena::MakeHit("Restore", {CombatArena::MakeEffect("Restore", 100)});
    Ref<CombatUnit> m_Hero;
    Ref<CombatUnit> m_Brute;
};

TEST_F(HitEffectsTest, HealthEffectsChangeTheTakersHealthByTheirKind) {
    const int crit = HitResultBit(HitResult::Crit);
    const int death = HitResultBit(HitResult::DeathBlow);
    // Starting from 40: a critical 10 deals 10 * (1 + 1.5) = 25 and leaves 15, 45 is cut off at 0,
    // 0.4 takes 16 and 0.25 takes 10. Negative amounts neither hurt nor lift health over 40, yet
    // the -5 case still reports a critical.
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
        // The mask leaves out other result bits, which this table does not describe.
        EXPECT_EQ(results & (crit | death), c.results);
    }
}

TEST_F(HitEffectsTest, OnlyAHitThatCanBeCriticalDrawsARandomNumber) {
    // The taker's dodge draws once a hit; a damage effect that cannot be critical draws nothing more.
    const auto stateAfter = [&](std::string_view effect) {
        // With the same seed before each hit, equal end states mean that equally many numbers were
        // drawn.
        engine::Random::InitState(7);
        HitBrute(effect);
        return engine::Random::State();
    };
    // The first hit warms the effect pool, whose new instances draw for their particles.
    stateAfter("{ SOHitEffectDamage: { Damage: 10 } }");
    const engine::RandomState plain = stateAfter("{ SOHitEffectDamage: { Damage: 10 } }");
    // Chance without extra damage, then extra damage without chance: neither can change the
    // outcome, so neither may draw. Only both together move the state away from the plain one.
    EXPECT_EQ(stateAfter("{ SOHitEffectDamage: { Damage: 10, CritChance: 0.25 } }"), plain);
    EXPECT_EQ(stateAfter("{ SOHitEffectDamage: { Damage: 10, CritDamage: 1.5 } }"), plain);
    EXPECT_NE(stateAfter("{ SOHitEffectDamage: { Damage: 10, CritChance: 0.25, CritDamage: 1.5 } }"), plain);
    // Some of the hits land critically, for 2.5 times the damage, and the others deal the damage.
    int crits = 0;
    // The draws go on from the seed set by the last stateAfter call. At a chance of 0.25 about 7
    // of 30 hits are critical, so finding none, or nothing else, would point to a broken roll.
    for (int i = 0; i < 30; ++i) {
        const bool critical = HitBrute("{ SOHitEffectDamage: { Damage: 10, CritChance: 0.25, CritDamage: 1.5 } }") &
                              HitResultBit(HitResult::Crit);
        EXPECT_FLOAT_EQ(BruteHealth(), critical ? 15 : 30);
        crits += critical;
    }
    EXPECT_GT(crits, 0);
    EXPECT_LT(crits, 30);
}

TEST_F(HitEffectsTest, ASmiteStrikesItsHitsInEveryWindowOfTries) {
    // The counters are static and shared by all smites, so tries counted by an earlier test would
    // shift the windows checked here.
    SOHitEffectSmite::ResetCounters();
    const auto smite = m_Parts.MakeAsset<SOHitEffectSmite>(R"({ "m_Hit": "Smite", "m_Hits": 2, "m_Tries": 20 })");
    const Ref<SOHit> hit = CombatArena::MakeHit("Tap", {smite});
    // Counts over the whole log, which is not cleared here, so the expected numbers are running
    // totals.
    const auto smites = [] { return std::ranges::count(test::ArenaHealthEffect::Applied, "Smite"); };
    for (int i = 0; i < 10; ++i) CombatArena::Hit(*m_Hero, *m_Brute, hit);
    EXPECT_EQ(smites(), 2) << "the first window is half as long";
    for (int window = 0; window < 3; ++window) {
        for (int i = 0; i < 20; ++i) CombatArena::Hit(*m_Hero, *m_Brute, hit);
        // Each full window of 20 tries adds two: 4, 6 and 8 after the three rounds.
        EXPECT_EQ(smites(), 4 + 2 * window);
    }
    // A smite of a shorter window finds the shared counters past its end, and starts a window of its own.
    const auto short_ = m_Parts.MakeAsset<SOHitEffectSmite>(R"({ "m_Hit": "Smite", "m_Hits": 1, "m_Tries": 4 })");
    for (int i = 0; i < 15; ++i) CombatArena::Hit(*m_Hero, *m_Brute, hit);
    EXPECT_GE(SOHitEffectSmite::TryCount(), 0);
    // Taken after the 15 extra tries, since the long smite may already have struck among them.
    const long before = smites();
    for (int i = 0; i < 8; ++i) CombatArena::Hit(*m_Hero, *m_Brute, CombatArena::MakeHit("Short", {short_}));
    EXPECT_EQ(smites() - before, 2) << "one in each of its two windows";
}

TEST_F(HitEffectsTest, AKillingHitLetsTheGiverHitItselfAfterward) {
    const auto self = m_Parts.MakeAsset<SOHitEffectHitSelf>(R"({ "m_Hit": "Smite" })");
    const auto kill = Cast<SOHitEffect>(test::BuildAsset("{ SOHitEffectDamage: { Damage: 45 } }", "Kill"));
    CombatArena::Hit(*m_Hero, *m_Brute, CombatArena::MakeHit("Spare", {self}));
    EXPECT_TRUE(test::ArenaHealthEffect::Applied.empty()) << "no kill, no self-hit";
    // The self-hit stands before the killing effect in the list and still sees the kill, because
    // it waits for the outcome of the whole hit.
    CombatArena::Hit(*m_Hero, *m_Brute, CombatArena::MakeHit("Kill", {self, kill}));
    EXPECT_THAT(test::ArenaHealthEffect::Applied, testing::ElementsAre("Smite"));
}

TEST_F(HitEffectsTest, NovasSpreadTheirProjectilesAroundTheTaker) {
    const auto recorder = Cast<test::ShotRecorder>(m_Hero->AddSharedComponent(TypeOf<test::ShotRecorder>()));
    const auto nova =
        m_Parts.MakeAsset<SOHitEffectNova>(R"({ "m_OverrideProjectile": "Arrow", "m_ProjectileSpawnCount": 4 })");
    CombatArena::Hit(*m_Hero, *m_Brute, CombatArena::MakeHit("Nova", {nova}));
    EXPECT_THAT(recorder->Yaws(), Pointwise(FloatNear(1e-3f), {90.0f, 0.0f, -90.0f, 180.0f}))
        << "along +x, +z, -x and -z";
    const struct {
        float arc;
        // One shot flies at yaw 0. An open arc includes both ends, so three shots over 90 are 90 /
        // 2 = 45 apart. In a full circle the ends would coincide, so the step is 360 / 3 = 120.
        std::vector<float> yaws;
    } cases[] = {{90, {-45, 0, 45}}, {360, {-180, -60, 60}}, {90, {0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arc);
        // The recorder keeps adding shots, so those of the nova above or of the previous case must
        // go first.
        recorder->m_Directions.clear();
        const auto nova2 = m_Parts.MakeAsset<SOHitEffectNova2>(
            Concat(R"({ "m_OverrideProjectile": "Arrow", "m_ProjectileSpawnCount": )", c.yaws.size(), R"(, "m_Arc": )",
                   engine::ToString(c.arc), " }"));
        CombatArena::Hit(*m_Hero, *m_Brute, CombatArena::MakeHit("Nova2", {nova2}));
        EXPECT_TRUE(recorder->m_Directions.empty()) << "they leave a frame later";
        Step();
        std::vector<float> yaws = recorder->Yaws();
        // 180 and -180 are the same direction and rounding may give either sign, so both are
        // folded into -180 before comparing.
        for (float& yaw : yaws) yaw = yaw == 180 ? -180 : yaw;
        EXPECT_THAT(yaws, Pointwise(FloatNear(1e-3f), c.yaws));
    }
}

} // namespace

QUOR_REGISTER(ResultProbe) {}
