/*
 * Runs hit boxes against real units: which units a shape finds, when a unit may be hit again,
 * where a hit lands and how a continuous box spaces its evaluations. HitBoxTest puts a hero at the
 * origin and a Brute at x = 2, and its tests call Evaluate to apply hits or EvaluateNoHits to only
 * find units. Applied hits are counted in the shared list ArenaHealthEffect::Applied, so the
 * counts in a test add up from one check to the next. The last test uses a bare arena and fills it
 * with twenty mobs for a single swing.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/enemies/movement_state_behaviour.h"
#include "combat/space/hit_box_shapes.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/so_hit.h"
#include "core/game_util.h"
#include "core/options/quor_debug_options.h"
#include "engine/base/object.h"
#include "engine/gfx/debug_lines.h"
#include "engine/physics/collider.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "support/combat_arena.h"
#include "support/near.h"
#include "support/pixels.h"

namespace {

using test::CombatArena;
using testing::ElementsAre;
using testing::IsEmpty;
using States = MovementStateBehaviour::MovementStates;

/// Writes down where each hit landed.
class ArenaLocationProbe : public SOHitEffect {
    QUOR_TYPE(ArenaLocationProbe);

public:
    // Only notes the location, so a test can read it back after Evaluate has returned.
    void Apply(HitInstance& hit) override { m_Locations.push_back(hit.GetHitLocation()); }
    bool IsHostile() const override { return true; }
    std::vector<HitLocation> m_Locations;
};

class HitBoxTest : public test::CombatArenaTest {
protected:
    void SetUp() override {
        test::CombatArenaTest::SetUp();
        m_Hero = m_Arena.SpawnHero({0, 0, 0});
        m_Brute = m_Arena.SpawnMob("Brute", {2, 0, 0});
        Step();
        // Boxes made by Box() accept Grounded alone, so the Brute has to be in that state or they
        // would pass it over.
        m_Brute->MoveState()->ChangeMovementState(States::Grounded);
        m_Hit = CombatArena::MakeHit("Poke", {CombatArena::MakeEffect("Poke", -1)});
        // The list is static and outlives a test; without this, hits from an earlier test would be
        // counted in Hits().
        test::ArenaHealthEffect::Applied.clear();
    }
    // A new box allows no movement state and so finds nobody; this one starts with Grounded
    // allowed, which suits the Brute from SetUp.
    template <class T>
    Ref<T> Box() {
        const Ref<T> box = New<T>();
        box->AddAllowedState(States::Grounded);
        return box;
    }
    static size_t Hits() { return test::ArenaHealthEffect::Applied.size(); }
    HitContext Context() const { return HitContext(*m_Hero); }
    void MoveBrute(Vector3 position) { m_Brute->GetTransform()->SetPosition(position); }

    Ref<CombatUnit> m_Hero;
    Ref<CombatUnit> m_Brute;
    Ref<SOHit> m_Hit;
};

TEST_F(HitBoxTest, AHistoryHitsOncePerCooldownAndForgetsUnitsPastIt) {
    const Ref<CircleHitBox> circle = Box<CircleHitBox>();
    circle->SetRadius(3);
    HitHistory history;
    EXPECT_TRUE(circle->Evaluate({}, {0, 0, 1}, m_Hit, Context(), nullptr, &history));
    EXPECT_EQ(Hits(), 1u);
    EXPECT_EQ(history.size(), 1u);
    EXPECT_TRUE(history.contains(m_Brute->GetID())) << "keyed by the unit's id";
    // The default cooldown ends between 29 and 31 steps after a hit: the call here is refused, the
    // one two steps later is granted.
    Step(29);
    EXPECT_FALSE(circle->Evaluate({}, {0, 0, 1}, m_Hit, Context(), nullptr, &history));
    EXPECT_EQ(Hits(), 1u) << "within the cooldown";
    Step(2);
    EXPECT_TRUE(circle->Evaluate({}, {0, 0, 1}, m_Hit, Context(), nullptr, &history));
    EXPECT_EQ(Hits(), 2u);

    // Once gone, the unit leaves the history when its cooldown has run out.
    MoveBrute({7, 0, 0});
    StepFor(0.6f);
    // The history is a local that only Evaluate touches, so it is this call, though it finds
    // nobody, that drops the expired entry.
    EXPECT_FALSE(circle->Evaluate({}, {0, 0, 1}, m_Hit, Context(), nullptr, &history));
    EXPECT_THAT(history, IsEmpty());

    // Without a history every evaluation hits.
    MoveBrute({2, 0, 0});
    // Three calls in the same frame all hit, which takes the count from 2 to 5.
    for (int i = 0; i < 3; ++i) circle->Evaluate({}, {0, 0, 1}, m_Hit, Context(), nullptr, nullptr);
    EXPECT_EQ(Hits(), 5u);
}

TEST_F(HitBoxTest, WithoutACooldownAUnitIsHitOnEachEntry) {
    const Ref<CircleHitBox> circle = Box<CircleHitBox>();
    circle->SetRadius(3);
    circle->SetHitCooldown(0);
    HitHistory history;
    std::vector<size_t> hits;
    // The circle reaches 3 and the Brute's body adds 0.5, so x = 2 is inside and x = 7 is out. The
    // entry at the first place hits, the next two are a stay, the fourth leaves and the fifth
    // enters again, which gives 1, 1, 1, 1, 2, 2.
    for (const float x : {2.0f, 2.0f, 2.0f, 7.0f, 2.0f, 2.0f}) {
        MoveBrute({x, 0, 0});
        circle->Evaluate({}, {0, 0, 1}, m_Hit, Context(), nullptr, &history);
        hits.push_back(Hits());
        Step();
    }
    EXPECT_THAT(hits, ElementsAre(1, 1, 1, 1, 2, 2));
}

TEST_F(HitBoxTest, OnlyAllowedMovementStatesAreHit) {
    // Made with New and not Box(), because the list of allowed states has to start empty here.
    const Ref<CircleHitBox> circle = New<CircleHitBox>();
    circle->SetRadius(3);
    EXPECT_FALSE(circle->Evaluate({}, {0, 0, 1}, m_Hit, Context(), nullptr, nullptr)) << "no state allowed";
    circle->AddAllowedState(States::Flying);
    EXPECT_FALSE(circle->Evaluate({}, {0, 0, 1}, m_Hit, Context(), nullptr, nullptr));
    // The Brute was Grounded since SetUp, which is why allowing Flying alone was not enough.
    m_Brute->MoveState()->ChangeMovementState(States::Flying);
    EXPECT_TRUE(circle->Evaluate({}, {0, 0, 1}, m_Hit, Context(), nullptr, nullptr));
    EXPECT_EQ(Hits(), 1u);
    // At x = 6 the body begins at 5.5, well past the radius of 3.
    MoveBrute({6, 0, 0});
    EXPECT_FALSE(circle->Evaluate({}, {0, 0, 1}, m_Hit, Context(), nullptr, nullptr)) << "nobody inside";
    EXPECT_EQ(Hits(), 1u);
}

TEST_F(HitBoxTest, ABoxThatNeedsSightMissesAUnitBehindAWall) {
    const Ref<engine::SceneObject> wall = engine::SceneObject::Create("Wall");
    wall->AddComponent<engine::BoxCollider>();
    wall->SetLayer(GameUtil::LAYER_INDEX_ROOMBOUNDS);
    wall->GetTransform()->SetPosition({1, 1, 0});
    // The wall is thin along x, from 0.9 to 1.1, and so lies between the hero at 0 and the Brute,
    // whose body begins at 1.5.
    wall->GetTransform()->SetLocalScale({0.2f, 3, 3});
    Step();
    const Ref<CircleHitBox> circle = Box<CircleHitBox>();
    circle->SetRadius(3);
    // Sight is not asked for yet, so the wall alone stops nothing.
    EXPECT_TRUE(circle->Evaluate({0, 0.7f, 0}, {0, 0, 1}, m_Hit, Context(), nullptr, nullptr));
    // The second argument is a mask of layers, so the layer's index is shifted into a bit.
    circle->SetRequireLOS(true, 1 << GameUtil::LAYER_INDEX_ROOMBOUNDS);
    EXPECT_FALSE(circle->Evaluate({0, 0.7f, 0}, {0, 0, 1}, m_Hit, Context(), nullptr, nullptr));
    // From the origin to (0, 0, 2) the line runs alongside the wall, and the body reaches only to
    // x = 0.5, short of the wall's face at 0.9.
    MoveBrute({0, 0, 2});
    EXPECT_TRUE(circle->Evaluate({0, 0.7f, 0}, {0, 0, 1}, m_Hit, Context(), nullptr, nullptr)) << "clear of it";
    EXPECT_EQ(Hits(), 2u);
    engine::DestroyImmediate(wall);
}

TEST_F(HitBoxTest, AContinuousBoxEvaluatesOnTheFirstCallThenEveryThird) {
    const Ref<CircleHitBox> circle = Box<CircleHitBox>();
    circle->SetRadius(3);
    circle->SetHitCooldown(0);
    ContinuousHitbox continuous(circle, Context());
    // With no cooldown an evaluation stamps every unit inside with its time, so a new stamp marks an evaluation.
    std::vector<int> evaluated;
    // No time stamp is negative, so the first evaluation counts as new.
    double stamp = -1;
    for (int call = 1; call <= 9; ++call) {
        // Without the reset the evaluations would fall on 1, 4 and 7. Resetting before call 6
        // makes that call evaluate and restarts the count, so the next one is 9.
        if (call == 6) continuous.ResetTimeSlicing();
        HitList list;
        continuous.EvaluateNoHits(list, {}, {0, 0, 1}, nullptr);
        // at() throws for a missing id, so this also needs the very first call to have evaluated
        // and stored the Brute.
        const double now = continuous.History().at(m_Brute->GetID());
        if (now != stamp) evaluated.push_back(call);
        stamp = now;
        // Moves the clock on; two evaluations in one frame would carry the same stamp and look
        // like one.
        Step();
    }
    EXPECT_THAT(evaluated, ElementsAre(1, 4, 6, 9));
    EXPECT_EQ(Hits(), 0u) << "finding applies nothing";
    // Call 9 evaluated, so the next call would be skipped and would leave the Brute in the
    // history.
    continuous.ResetTimeSlicing();
    MoveBrute({7, 0, 0});
    HitList list;
    continuous.EvaluateNoHits(list, {}, {0, 0, 1}, nullptr);
    EXPECT_THAT(continuous.History(), IsEmpty()) << "gone out";
    MoveBrute({2, 0, 0});
    // The call that found the Brute gone used up the turn, so the count is reset once more. With
    // no cooldown the hit depends on the Brute having left the history before.
    continuous.ResetTimeSlicing();
    EXPECT_TRUE(continuous.Evaluate(m_Hit, {}, {0, 0, 1}, nullptr)) << "back in";
    EXPECT_EQ(Hits(), 1u);
}

TEST_F(HitBoxTest, ShapesFindTheGiversEnemiesWhereTheirBodiesReach) {
    // The Brute (radius 0.5) stands at (2, 0, 0), the hero at the origin.
    const auto found = [&](const Ref<HitBox>& box, Vector3 origin, Vector3 direction) {
        HitList list;
        box->EvaluateNoHits(list, origin, direction, Context(), nullptr, nullptr);
        // The list must hold the Brute alone; a shape that also found the hero who gives the hit
        // would fail.
        return list.size() == 1 && list[0] == m_Brute;
    };
    const Ref<ArcHitBox> arc = Box<ArcHitBox>();
    // The near side of the body is at 2 - 0.5 = 1.5, so a reach of 1.6 touches it and 1.4 does
    // not. The centre need not be inside.
    arc->SetDimensions(60, 1.6f);
    EXPECT_TRUE(found(arc, {}, {1, 0, 0}));
    EXPECT_FALSE(found(arc, {}, {0, 0, 1}));
    arc->SetDimensions(60, 1.4f);
    EXPECT_FALSE(found(arc, {}, {1, 0, 0}));

    const Ref<CapsuleHitBox> capsule = Box<CapsuleHitBox>();
    // A radius of 0.2 and a length of 2. From x = 3 forwards it begins at 2.8 at the nearest, past
    // the body's far side at 2.5; centred, its axis runs from 2 to 4 and meets the body. Centred
    // on 0.1 it ends at 1.1 + 0.2 = 1.3, short of 1.5.
    capsule->OverrideDimensions(0.2f, 2);
    EXPECT_FALSE(found(capsule, {3, 0, 0}, {1, 0, 0})) << "starts beyond the body";
    capsule->SetCentered(true);
    EXPECT_TRUE(found(capsule, {3, 0, 0}, {1, 0, 0})) << "reaches length / 2 behind the origin";
    EXPECT_TRUE(found(capsule, {1, 0, 0}, {1, 0, 0})) << "and length / 2 in front";
    EXPECT_FALSE(found(capsule, {0.1f, 0, 0}, {1, 0, 0}));

    const Ref<RingHitBox> ring = Box<RingHitBox>();
    ring->SetRadii(1, 3);
    EXPECT_TRUE(found(ring, {}, {}));
    // A ring with equal radii is a bare circle, here at 1.2 and so inside the body's near side at
    // 1.5. The hero's radius of 0.4 moves it to 1.6 in the unit ring below, which is enough.
    ring->SetRadii(1.2f, 1.2f);
    EXPECT_FALSE(found(ring, {}, {}));
    const Ref<UnitRingHitBox> unitRing = Box<UnitRingHitBox>();
    unitRing->SetRadii(1.2f, 1.2f);
    EXPECT_TRUE(found(unitRing, {}, {})) << "both edges move out by the hero's radius, to the Brute's body";

    const Ref<UnitRadiusHitBox> unitRadius = Box<UnitRadiusHitBox>();
    unitRadius->SetRadius(1.2f);
    EXPECT_TRUE(found(unitRadius, {}, {})) << "grown by the hero's radius";
    // The extents have to include the hero's radius as well: 1.2 + 0.4.
    EXPECT_NEAR(unitRadius->GetExtents(Context()).x, 1.6f, 1e-5f);

    const Ref<ModifyableSquareHitbox> square = Box<ModifyableSquareHitbox>();
    // Half of the width of 3 reaches x = 1.5 and just touches the body, half of 2.9 stops at 1.45.
    // Had the box turned by 90 degrees, its length of 1 would lie along x and reach only 0.5.
    square->SetWidth(3);
    square->SetLength(1);
    for (const Vector3& direction : {Vector3{1, 0, 0}, Vector3{0, 0, 1}, Vector3{-1, 0, 0}}) {
        EXPECT_TRUE(found(square, {}, direction)) << "the direction does not turn the box";
    }
    square->SetWidth(2.9f);
    EXPECT_FALSE(found(square, {}, {0, 0, 1}));

    m_Brute->GetAllegiance().StartChange(Team::TeamA);
    EXPECT_FALSE(found(square, {}, {0, 0, 1})) << "allies are not hit";
}

TEST_F(HitBoxTest, HitsLandOnTheSideFacingTheBoxAndPointAtTheUnit) {
    const Vector3 center = m_Brute->GetCenter();
    const auto locate = [&](const Ref<HitBox>& box, Vector3 origin, Vector3 direction) {
        const Ref<ArenaLocationProbe> probe = New<ArenaLocationProbe>();
        box->Evaluate(origin, direction, CombatArena::MakeHit("Probe", {probe}), Context(), nullptr, nullptr);
        EXPECT_EQ(probe->m_Locations.size(), 1u);
        // EXPECT_EQ does not end the lambda, so an empty list needs a fallback before its first
        // element is read.
        return probe->m_Locations.empty() ? HitLocation() : probe->m_Locations[0];
    };
    const Ref<CircleHitBox> circle = Box<CircleHitBox>();
    circle->SetRadius(3);
    HitLocation location = locate(circle, {}, {0, 0, 1});
    EXPECT_NEAR(location.Origin.x, 1.5f, 1e-4f);
    EXPECT_GT(location.Direction.x, 0);
    EXPECT_LT(location.Normal.x, 0);

    const Ref<ArcHitBox> arc = Box<ArcHitBox>();
    arc->SetDimensions(90, 3);
    // Starting at the height of the Brute's centre keeps the direction level, so its x can be
    // compared with 1; the circle above starts on the ground, and only signs are checked there.
    location = locate(arc, {0, center.y, 0}, {1, 0, 0});
    EXPECT_NEAR(location.Origin.x, 1.5f, 1e-4f);
    EXPECT_NEAR(location.Direction.x, 1, 1e-4f);

    // A capsule passing beside the Brute lands on its body, towards the axis; one through it lands on the axis.
    const Ref<CapsuleHitBox> capsule = Box<CapsuleHitBox>();
    capsule->OverrideDimensions(0.5f, 4);
    // The axis passes at z = 0.8 and the body ends at z = 0.5. The gap of 0.3 is within the
    // capsule's radius of 0.5, so it hits, at the body's edge.
    location = locate(capsule, {0, center.y, 0.8f}, {1, 0, 0});
    EXPECT_NEAR(location.Origin.z, 0.5f, 1e-4f);
    EXPECT_NEAR(location.Origin.x, 2, 1e-4f);
    EXPECT_LT(location.Direction.z, 0);
    location = locate(capsule, {0, center.y, 0.2f}, {1, 0, 0});
    EXPECT_NEAR(location.Origin.z, 0.2f, 1e-4f);
}

TEST_F(HitBoxTest, ArcExtentsStayFiniteForWideArcs) {
    const Ref<ArcHitBox> arc = Box<ArcHitBox>();
    struct Case {
        float degrees;
        float side;
    };
    // The side is the reach times the tangent of half the angle, held at the reach: 60 degrees
    // gives 2 * tan(30) = 1.155, 90 gives 2. Past that the tangent would run off towards 180
    // degrees and turn negative at 270.
    for (const Case& c : {Case{0, 0}, Case{60, 2 * std::tan(30 * engine::Deg2Rad)}, Case{90, 2}, Case{180, 2},
                          Case{270, 2}, Case{360, 2}}) {
        arc->SetDimensions(c.degrees, 2);
        const Vector3 extents = arc->GetExtents(Context());
        EXPECT_NEAR(extents.x, c.side, 1e-4f) << c.degrees;
        EXPECT_EQ(extents.z, 2) << c.degrees;
    }
}

// Separate from HitBoxTest, whose hero and Brute would otherwise stand among the twenty mobs.
class HitBoxArenaTest : public test::CombatArenaTest {};

TEST_F(HitBoxArenaTest, TheHerosSwingKillsTheTwoMobsInItsArc) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero({0, 0, 0});
    std::vector<Ref<CombatUnit>> mobs;
    const char* kinds[] = {"Brute", "Spitter", "Broodmother"};
    for (int i = 0; i < 20; ++i) {
        // Mobs stand every 18 degrees, the even ones 4 away and the odd ones 6.5, so neighbours in
        // angle differ in distance.
        const Vector3 place = engine::Euler(0, static_cast<float>(i) * 18.0f, 0) * Vector3{0, 0, i % 2 ? 6.5f : 4.0f};
        mobs.push_back(m_Arena.SpawnMob(kinds[i % 3], place));
    }
    Step();
    for (const Ref<CombatUnit>& mob : mobs) mob->MoveState()->ChangeMovementState(States::Grounded);

    // Aimed between the first and the third mob; the second stands beyond the reach.
    const Ref<ArcHitBox> arc = New<ArcHitBox>();
    arc->AddAllowedState(States::Grounded);
    // Aimed at 9 degrees, 40 wide, the arc covers -11 to 29. The mob at 0 is inside; the one at 36
    // has its centre outside and is caught by its body. The mob at 18 is in the angle but 6.5
    // away, past the reach of 5.
    arc->SetDimensions(40, 5);
    QuorDebugOptions::DrawHitBoxes.Set();
    engine::DebugLines::SetVisible(true);
    const Ref<SOHit> slash = CombatArena::MakeHit("Slash", {CombatArena::MakeEffect("Cut", -500)});
    HitList hit;
    EXPECT_TRUE(arc->EvaluateWithList(hit, {}, engine::Euler(0, 9, 0) * engine::Axis::Forward, slash, HitContext(*hero),
                                      nullptr, nullptr));
    EXPECT_THAT(hit, ElementsAre(mobs[0], mobs[2]));
    EXPECT_FALSE(engine::DebugLines::Current().empty()) << "the arc is drawn";
    Step(3);
    test::SaveScreenshot("hit_box_arc");
    // The option and the visibility are global, so both are put back or later tests would draw
    // too.
    QuorDebugOptions::DrawHitBoxes.Clear();
    engine::DebugLines::SetVisible(false);
    // A Ref to a destroyed object tests false, so this waits for the two mobs to be gone and not
    // merely dead.
    ASSERT_TRUE(StepUntil([&] { return !mobs[0] && !mobs[2]; }, 2));
    EXPECT_TRUE(mobs[1] && mobs[3]);
}

} // namespace

QUOR_REGISTER(ArenaLocationProbe) {}
