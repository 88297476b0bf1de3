/*
 * Follows a hit from the giver to everything it touches on the taker: the result flags, the
 * effects, the health and armour, the receivers, the act trees' params and the point where hit
 * effects are placed. Most tests send hits from the hero to the Brute through HitBrute, which
 * returns the flags that the UnitHit message reported. Others call HitInstance::Apply themselves
 * to choose the context, location or callback. Effects record their names in one shared list,
 * which the tests that read it clear first.
 */
#include <gmock/gmock.h>

#include "combat/enemies/targeting_behaviour.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/blocking/so_block.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/health/hit_reaction_behaviour.h"
#include "combat/units/hits/hit_hooks.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/hit_params.h"
#include "combat/units/hits/so_hit.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "run/battle_message.h"
#include "support/combat_arena.h"
#include "support/content.h"

namespace {

using test::ArenaHealthEffect;
using test::CombatArena;
using testing::ElementsAre;
using testing::IsEmpty;

// Results are a set of bits, so a plain hit equals HIT exactly, and a scratch or a death blow adds
// its own bit to it.
constexpr int HIT = HitResultBit(HitResult::Hit);

/// Counts the hits that reach its unit's receivers.
class CountingReceiver : public engine::Behaviour, public IHitReciever {
public:
    void OnHit(HitInstance& hit) override { ++Count; }
    int Count = 0;
};

// Wraps a number in a value asset, the form in which the ignore calls take their priority.
SOBlock Priority(int value) {
    return {Cast<SOBlockValue>(test::BuildAsset(Concat("{ SOBlockValue: { Value: ", value, " } }"), "Priority"))};
}

class HitRoadTest : public test::CombatArenaTest {
protected:
    void SetUp() override {
        m_Hero = m_Arena.SpawnHero({0, 0, 0});
        m_Brute = m_Arena.SpawnMob("Brute", {2, 0, 0});
        // One step after spawning lets both units settle into the scene before the first hit.
        Step();
        // Each test has a process of its own, so the handlers need not be taken back.
        BattleMessage::RegisterAction(BattleMessage::Type::UnitHit,
                                      [this](HitInstance& hit) { m_LastResults = hit.Results(); });
    }

    /// The results that the hit was routed with.
    int HitBrute(std::vector<Ref<SOHitEffect>> effects) {
        // With -1 put back first, a hit that sends no message cannot pass with the flags of the
        // one before.
        m_LastResults = -1;
        CombatArena::Hit(*m_Hero, *m_Brute, CombatArena::MakeHit("Hit", std::move(effects)));
        return m_LastResults;
    }
    float BruteHealth() const { return m_Brute->GetHealth()->GetCurrentHealth(); }

    Ref<CombatUnit> m_Hero;
    Ref<CombatUnit> m_Brute;
    // The flags from the latest UnitHit message, or -1 when none has come since the last reset.
    int m_LastResults = -1;
};

TEST_F(HitRoadTest, AHitLandsImmuneDodgedOrAsAScratch) {
    const Ref<CountingReceiver> receiver = m_Brute->GetSceneObject()->AddComponent<CountingReceiver>();
    const Ref<HitReactionBehaviour> reaction = m_Brute->GetHitReaction();

    EXPECT_EQ(HitBrute({CombatArena::MakeEffect("Cut", -15)}), HIT);
    EXPECT_FLOAT_EQ(BruteHealth(), 25);
    EXPECT_EQ(receiver->Count, 1);

    // The 7 is only a handle for taking this immunity back. It must go before the scratch case, or
    // the cut there would be refused as immune instead.
    reaction->AddIgnoreHit(7, Priority(3));
    EXPECT_EQ(HitBrute({CombatArena::MakeEffect("Cut", -15)}), HitResultBit(HitResult::Immune));
    EXPECT_FLOAT_EQ(BruteHealth(), 25);
    EXPECT_EQ(receiver->Count, 1) << "an immune hit tells no receiver";
    EXPECT_EQ(HitBrute({CombatArena::MakeEffect("Mend", 5)}), HIT) << "a heal is never refused";
    reaction->RemoveIgnoreHit(7);

    // Ignoring interrupts does not refuse the hit: it still counts as one and only gains the
    // scratch flag.
    reaction->AddIgnoreInterrupt(8, Priority(1));
    EXPECT_EQ(HitBrute({CombatArena::MakeEffect("Cut", -1)}), HIT | HitResultBit(HitResult::Scratch));
    reaction->RemoveIgnoreInterrupt(8);

    // The raised dodge stays in place for the heal too, so the second hit shows that a heal passes
    // it.
    m_Brute->Stats()->ModifyStat(CoreUnitStat::Dodge, AppliedStats::ModType::Add, 1.5f, AppliedStats::ModSource::Cheat);
    EXPECT_EQ(HitBrute({CombatArena::MakeEffect("Cut", -1)}), HitResultBit(HitResult::Dodged));
    EXPECT_EQ(HitBrute({CombatArena::MakeEffect("Mend", 1)}), HIT) << "a heal is never dodged";
    // The first cut, the two heals and the scratch make 4; the immune and the dodged hit never
    // reached the receiver.
    EXPECT_EQ(receiver->Count, 4);
}

/// The unit's receivers are kept between hits; one that joins or leaves the unit in between hears of the next hit,
/// or no longer does.
TEST_F(HitRoadTest, AReceiverThatJoinsOrLeavesBetweenHitsIsHeardFromTheNextHit) {
    HitBrute({CombatArena::MakeEffect("Cut", -1)});
    const Ref<CountingReceiver> first = m_Brute->GetSceneObject()->AddComponent<CountingReceiver>();
    HitBrute({CombatArena::MakeEffect("Cut", -1)});
    EXPECT_EQ(first->Count, 1);
    const Ref<CountingReceiver> second = m_Brute->GetSceneObject()->AddComponent<CountingReceiver>();
    HitBrute({CombatArena::MakeEffect("Cut", -1)});
    EXPECT_EQ(first->Count, 2);
    EXPECT_EQ(second->Count, 1);
    // The Ref keeps the destroyed receiver's memory, so its count can still be read below.
    DestroyImmediate(first);
    HitBrute({CombatArena::MakeEffect("Cut", -1)});
    EXPECT_EQ(first->Count, 2) << "gone from the unit";
    EXPECT_EQ(second->Count, 2);
}

TEST_F(HitRoadTest, EffectsRunInAStablePriorityOrder) {
    ArenaHealthEffect::Applied.clear();
    // The third argument is the priority, and lower runs first: Plain with 0 passes both effects
    // with 5000, which keep the order they were given in.
    HitBrute({CombatArena::MakeEffect("FirstDamage", -1, 5000), CombatArena::MakeEffect("Plain", -1, 0),
              CombatArena::MakeEffect("SecondDamage", -1, 5000)});
    EXPECT_THAT(ArenaHealthEffect::Applied, ElementsAre("Plain", "FirstDamage", "SecondDamage"));
}

TEST_F(HitRoadTest, TypeImmunitySkipsOnlyTheEffectsOfThatType) {
    const Ref<ArenaHealthEffect> damage = CombatArena::MakeEffect("Damage", -5);
    damage->SetEffectType(SOHitEffect::HitEffectType::Damage);
    const Ref<ArenaHealthEffect> process = CombatArena::MakeEffect("Process", -3);
    process->SetEffectType(SOHitEffect::HitEffectType::Process);
    // Bit 1 is the damage type.
    m_Brute->Stats()->ModifyStat(CoreUnitStat::TypeImmunity, AppliedStats::ModType::BinaryOr, 1,
                                 AppliedStats::ModSource::Cheat);
    ArenaHealthEffect::Applied.clear();
    HitBrute({damage, process});
    EXPECT_THAT(ArenaHealthEffect::Applied, ElementsAre("Process"));
    // Only the -3 of the untouched type arrives: 40 - 3 = 37.
    EXPECT_FLOAT_EQ(BruteHealth(), 37);
}

TEST_F(HitRoadTest, ArmourTakesDamageFirstAndHealthKeepsItsFloor) {
    HealthBehaviour& health = *m_Brute->GetHealth();
    EXPECT_FLOAT_EQ(health.GetMaxHealth(), 40);
    EXPECT_FLOAT_EQ(health.GetMaxArmour(), 20);
    float change = 0;
    // The Brute starts without armour, so all 30 come off its health, leaving 10.
    health.HealthChanged(-30, true, change, nullptr);
    float armourChange = 0;
    health.SetArmour(5, armourChange);
    EXPECT_FLOAT_EQ(armourChange, 5);

    // The armour takes the whole 3, going from 5 to 2, and the health stays at 10.
    health.HealthChanged(-3, true, change, nullptr);
    EXPECT_FLOAT_EQ(health.GetArmour(), 2);
    EXPECT_FLOAT_EQ(health.GetCurrentHealth(), 10);
    // This sets the armour to 5 instead of adding to the 2 left. Of the 8 damage, 5 then go to the
    // armour and 3 to the health, 10 - 3 = 7, while the reported change covers both.
    health.SetArmour(5, armourChange);
    health.HealthChanged(-8, true, change, nullptr);
    EXPECT_FLOAT_EQ(change, -8);
    EXPECT_FLOAT_EQ(health.GetArmour(), 0);
    EXPECT_FLOAT_EQ(health.GetCurrentHealth(), 7);

    // With false as the second argument a change cannot kill: 7 - 20 would be below 0, yet 1
    // health is left.
    health.HealthChanged(-20, false, change, nullptr);
    EXPECT_FLOAT_EQ(health.GetCurrentHealth(), 1);
    health.HealthChanged(100, false, change, nullptr);
    EXPECT_FLOAT_EQ(health.GetCurrentHealth(), 40) << "a heal stops at the maximum";
    // The change reported is the one that took place, from 1 to 40, not the 100 asked for.
    EXPECT_FLOAT_EQ(change, 39);
    EXPECT_FALSE(health.IsDead());
}

TEST_F(HitRoadTest, ADeathBlowKillsAndTheUnitGoesInTheSecondLateUpdateAfterItsDeath) {
    // Static, so the handlers need no capture and what they write to outlives the test body.
    static std::vector<int> killed;
    static int despawned = 0;
    BattleMessage::RegisterAction(BattleMessage::Type::OnUnitKilled,
                                  [](CombatUnit& unit) { killed.push_back(unit.GetID()); });
    BattleMessage::RegisterAction(BattleMessage::Type::OnUnitDespawned, [](const NullMessageData&) { ++despawned; });
    // Taken now, because the unit is gone by the time the manager is asked for it.
    const int id = m_Brute->GetID();

    EXPECT_EQ(HitBrute({CombatArena::MakeEffect("Smash", -100)}), HIT | HitResultBit(HitResult::DeathBlow));
    EXPECT_TRUE(m_Brute->GetHealth()->IsDead());
    EXPECT_THAT(killed, ElementsAre(id));
    EXPECT_EQ(HitBrute({CombatArena::MakeEffect("Smash", -100)}), HIT) << "the dead die once";
    EXPECT_THAT(killed, ElementsAre(id));

    ASSERT_TRUE(StepUntil([&] { return m_Brute->IsSafeDestroyRequested(); }, 1));
    // The request came in an update; that frame's late update is the first after it.
    EXPECT_TRUE(m_Brute) << "not destroyed in the frame of the request";
    EXPECT_EQ(despawned, 0);
    Step();
    // A Ref to a destroyed unit tests false even though the fixture still holds it.
    EXPECT_FALSE(m_Brute);
    EXPECT_EQ(despawned, 1);
    EXPECT_FALSE(m_Arena.Manager()->GetUnit(id, true));
}

TEST_F(HitRoadTest, AHitWhoseTakerThrowsStillGoesBackToThePool) {
    const Ref<SOHit> hit = CombatArena::MakeHit("Hit", {CombatArena::MakeEffect("Cut", -1)});
    EXPECT_THROW(HitInstance::Apply(HitContext(*m_Hero), *m_Brute, nullptr, HitLocation()), std::invalid_argument);
    // Counted after the failure, so the record it used is included. Had that record not gone back,
    // the first hit below would need a new one and the count would rise.
    const auto before = engine::CountLiveObjects()["HitInstance"];
    for (int i = 0; i < 3; ++i) CombatArena::Hit(*m_Hero, *m_Brute, hit);
    EXPECT_EQ(engine::CountLiveObjects()["HitInstance"], before) << "the record of the failed hit is reused";
}

/// A unit's act trees hear each hit in params of their own: the last hit's are set up again only once nothing refers to
/// them, and then as new ones would be.
TEST_F(HitRoadTest, AHitsParamsAreMadeAgainInPlaceOnlyOnceNothingHoldsThem) {
    // The store that Reuse picks from, shared by all the hits below, so that each can find the
    // params of earlier ones.
    std::vector<HitParams::Kept> kept;
    const auto hitBrute = [&](std::string_view name, float change) {
        Ref<HitParams> params;
        // The hit has no effects, so the health change in the params is just what the callback
        // adds to the record before Reuse reads it.
        HitInstance::Apply(HitContext(*m_Hero), *m_Brute, CombatArena::MakeHit(std::string(name), {}), HitLocation(),
                           [&](HitInstance& record) {
                               record.AddResultDeltaHP(change, change);
                               params = HitParams::Reuse(kept, *m_Brute, record);
                           });
        return params;
    };
    Ref<HitParams> first = hitBrute("First", -1);
    Ref<HitParams> second = hitBrute("Second", -2);
    EXPECT_NE(second->InstanceId(), first->InstanceId()) << "held by another";
    // The weak reference alone must keep these params from being reused, since the strong one is
    // dropped on the next line.
    const Weak<HitParams> watched = second;
    second = nullptr;
    // Playing it for node 7 leaves it sequenced, which must block reuse even after the last
    // reference is gone.
    first->Play(7);
    const int sequenced = first->InstanceId();
    first = nullptr;
    Ref<HitParams> third = hitBrute("Third", -3);
    EXPECT_NE(third->InstanceId(), watched.InstanceId()) << "held weakly";
    EXPECT_NE(third->InstanceId(), sequenced) << "still sequenced by a node";

    // Once processed and released, nothing holds these params, so the next hit must set them up in
    // place and keep their instance id.
    third->Process();
    const int alone = third->InstanceId();
    third = nullptr;
    // Changed between the two hits, so that a target left over from the earlier use would show.
    m_Brute->GetTargeting()->SetTarget(m_Hero);
    const Ref<HitParams> again = hitBrute("Sixth", -6);
    EXPECT_EQ(again->InstanceId(), alone);
    EXPECT_EQ(again->GetState(), ActParams::State::None);
    EXPECT_EQ(again->Hit()->Name(), "Sixth");
    EXPECT_FLOAT_EQ(again->ResultDeltaHealth(), -6);
    EXPECT_EQ(again->Giver(), m_Hero);
    EXPECT_EQ(again->GetTarget(), m_Brute->GetTarget());
    EXPECT_EQ(again->GetTarget(), m_Hero);
    EXPECT_EQ(again->GetUnit(), m_Brute);
}

/// The point where hit effects are placed stands, whenever a tree runs or something hangs below it, where placing it
/// at every hit would have put it, though hits that nothing reads there pass over it.
TEST_F(HitRoadTest, TheHitPointStandsAtTheHitWheneverATreeOrAChildCanReadIt) {
    const Ref<engine::Transform> root = m_Brute->GetRootTransform();
    const Ref<engine::Transform> point = root->Find("HitPoint");
    ASSERT_TRUE(point);
    // A sibling of the point that is placed at every hit, as the measure of where the point should
    // stand.
    const Ref<engine::Transform> plain = engine::SceneObject::Create("Plain", root)->GetTransform();
    const Ref<SOHit> bare = CombatArena::MakeHit("Bare", {CombatArena::MakeEffect("Cut", -1)});
    const Ref<SOHit> treed = Cast<SOHit>(test::BuildAsset("{ SOHit: { HitTree: { HitFXTree: {} } } }", "Treed"));
    // Without its tree this asset would act like the bare hit, and the rows meant to test a tree
    // would prove nothing.
    ASSERT_TRUE(treed && treed->HitTree());
    struct Case {
        const char* what;
        Vector3 move;
        bool tree;
        bool child;
    };
    // The rows depend on their order: bare hits that may leave the point behind come before a tree
    // or a child that needs it. The child made in the sixth row stays, so the seventh is compared
    // too although it makes none.
    const Case cases[] = {
        {"a bare hit", {0, 0, 0}, false, false},
        {"a hit with a tree", {0, 0, 0}, true, false},
        {"a bare hit, moved", {1, 0, 0.5f}, false, false},
        {"a tree after the unit moved", {0.5f, 0, 1}, true, false},
        {"bare hits, moved", {-2, 0, 1}, false, false},
        {"a child below the point", {0, 0, -1}, false, true},
        {"the child still below", {1, 0, 1}, false, false},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        root->SetPosition(root->Position() + c.move);
        // The counter goes up here, so the location below uses the same number: the first row
        // turns the unit to 17 degrees and strikes 0.3 to the side.
        root->SetRotation(engine::Euler(0, 17.0f * static_cast<float>(++i), 0));
        // The child must hang there before the hit, because that is when the point is either
        // placed or passed over.
        if (c.child) engine::SceneObject::Create("Hanging", point);
        const HitLocation location(root->Position() + Vector3(0.3f * i, 1, -0.2f), {0, 0, 1},
                                   Vector3(std::sin(i * 0.7f), 0.2f, std::cos(i * 0.7f)));
        HitInstance::Apply(HitContext(*m_Hero), *m_Brute, c.tree ? treed : bare, location);
        plain->SetPositionAndRotation(location.Origin, engine::LookRotation(location.Normal, engine::Axis::Up));
        // Nothing can read the point after a bare hit with no child, so it may stand anywhere
        // then.
        if (!c.tree && point->ChildCount() == 0) continue;
        EXPECT_EQ(point->LocalPosition(), plain->LocalPosition());
        EXPECT_EQ(point->LocalRotation(), plain->LocalRotation());
        EXPECT_EQ(point->Position(), plain->Position());
    }
}

} // namespace
