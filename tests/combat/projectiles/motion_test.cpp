#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "combat/enemies/movement_state_behaviour.h"
#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/projectile_motions.h"
#include "combat/projectiles/projectile_shape.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/so_hit.h"
#include "engine/base/format.h"
#include "engine/base/math.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/transform.h"
#include "support/combat_arena.h"
#include "support/projectile_parts.h"

namespace {

using test::CombatArena;

/// Arrows of the arena with other motions, fired by the hero from the arena's positive corner.
class MotionTest : public test::CombatArenaTest {
protected:
    void SetUp() override {
        m_Hero = m_Arena.SpawnHero({1, 0, 1});
        m_Parts.m_Assets["Homing"] = New<ProjectileMotionHoming>();
        m_Parts.m_Assets["Spline"] = New<ProjectileMotionSpline>();
        m_Parts.m_Assets["Arcing"] = New<ProjectileMotionArcing>();
        Step();
    }
    Ref<Projectile2> Fire(std::string_view motion, Vector3 from, Vector3 forward, const Ref<CombatUnit>& target) {
        const Ref<Projectile2> arrow = m_Parts.MakeTemplate(Concat(R"({
            "Shape": "Trail", "ShapeValues": { "Values": [{ "Name": "Extents", "ValueType": "Vector2", "Vector2": [0.6, 0.1] }] },
            "Motion": ")",
                                                                   motion, R"(",
            "Triggers": [{ "Trigger": "OnContact", "TriggerValues": { "Warheads": [{ "Warhead": "Single" }] } }] })"),
                                                            motion);
        return Projectile2::Create(arrow, ProjectileContext(*m_Hero), nullptr, forward, from, m_Hit, target);
    }
    static bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

    test::ProjectileParts m_Parts;
    Ref<SOHit> m_Hit = CombatArena::MakeHit("Arrow", {CombatArena::MakeEffect("Sting", -5)});
    Ref<CombatUnit> m_Hero;
};

TEST_F(MotionTest, AHomingShotWithItsTargetDeadAheadFliesStraightIntoIt) {
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {6, 0, 2});
    brute->MoveState()->ChangeMovementState(MovementStateBehaviour::MovementStates::Grounded);
    Step();
    const Vector3 from{2, brute->GetCenter().y, 2};
    const Ref<Projectile2> flight = Fire("Homing", from, {1, 0, 0}, brute);
    Step(3);
    EXPECT_TRUE(Finite(flight->GetTransform()->Position()));
    EXPECT_NEAR(flight->GetTransform()->Position().z, 2, 1e-4f) << "it never turned";
    Step(20);
    EXPECT_FLOAT_EQ(brute->GetHealth()->GetCurrentHealth(), 35);
}

/// A homing shot that picks its own target finds the mob in its cone at every flight of its clone, and one that does
/// not keeps to the target that it was given, or to none.
TEST_F(MotionTest, AHomingShotPicksItsOwnTargetAtEveryFlightOnlyWhenItsValuesSaySo) {
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {6, 0, 2});
    Step();
    const auto make = [&](int picks, std::string_view name) {
        return m_Parts.MakeTemplate(Concat(R"({ "Shape": "Trail", "Motion": "Homing",
            "ShapeValues": { "Values": [{ "Name": "Extents", "ValueType": "Vector2", "Vector2": [0.6, 0.1] }] },
            "MotionValues": { "Values": [{ "Name": "Auto Target", "ValueType": "Bool", "Int": )",
                                           picks, R"( }] },
            "Triggers": [{ "Trigger": "OnContact", "TriggerValues": { "Warheads": [{ "Warhead": "Single" }] } }] })"),
                                    name);
    };
    const Ref<Projectile2> picking = make(1, "Picking");
    const Ref<Projectile2> plain = make(0, "Plain");
    const auto targetOf = [](const Ref<Projectile2>& flight) {
        return Cast<ProjectileMotionHoming>(flight->Motion())->Target();
    };
    std::vector<Ref<Projectile2>> first;
    for (int flight = 0; flight < 2; ++flight) {
        SCOPED_TRACE(flight);
        const auto fire = [&](const Ref<Projectile2>& shot, const Ref<CombatUnit>& target) {
            return Projectile2::Create(shot, ProjectileContext(*m_Hero), nullptr, {1, 0, 0}, {2, 1, 2}, m_Hit, target);
        };
        const std::vector<Ref<Projectile2>> shots{fire(picking, nullptr), fire(plain, nullptr), fire(plain, m_Hero)};
        EXPECT_EQ(targetOf(shots[0]), brute);
        EXPECT_EQ(targetOf(shots[1]), nullptr);
        EXPECT_EQ(targetOf(shots[2]), m_Hero);
        if (flight == 0) {
            first = shots;
        } else {
            EXPECT_EQ(shots, first) << "the same clones fly again";
        }
        ASSERT_TRUE(StepUntil([&] { return std::ranges::all_of(shots, &Projectile2::IsDestroyed); }));
    }
}

TEST_F(MotionTest, AHomingShotWithoutATargetFliesAsOneWhoseTargetIsBehindIt) {
    // The first steps straight on without asking its motion, the second asks it at each step and is told to go
    // straight on: the two go the same way to the bit, through a turn that somebody else gives them.
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {1, 0, 7});
    Step();
    const Vector3 way{1, 0, 0.2f};
    const Ref<Projectile2> alone = Fire("Homing", {4, 1, 4}, way, nullptr);
    const Ref<Projectile2> chasing = Fire("Homing", {4, 1, 4}, way, brute);
    ASSERT_TRUE(alone && chasing);
    for (int step = 0; step < 12; ++step) {
        if (step == 5) {
            for (const Ref<Projectile2>& flight : {alone, chasing})
                flight->GetTransform()->SetRotation(engine::Euler(0, 80, 0));
        }
        Step();
        ASSERT_FALSE(alone->IsDestroyed() || chasing->IsDestroyed()) << "step " << step;
        const engine::Transform& a = *alone->GetTransform();
        const engine::Transform& b = *chasing->GetTransform();
        const Vector3 at[] = {a.Position(), b.Position()};
        const Quaternion turned[] = {a.Rotation(), b.Rotation()};
        EXPECT_EQ(std::memcmp(&at[0], &at[1], sizeof at[0]), 0) << "step " << step;
        EXPECT_EQ(std::memcmp(&turned[0], &turned[1], sizeof turned[0]), 0) << "step " << step;
    }
    EXPECT_GT(alone->GetTransform()->Position().x, 4.5f) << "it flew";
}

TEST_F(MotionTest, ASplineWithoutATargetHeadsOnStraightAndStops) {
    const Ref<Projectile2> flight = Fire("Spline", {2, 1, 2}, {0, 0, 1}, nullptr);
    StepFor(1.2f);
    const Vector3 position = flight->GetTransform()->Position();
    ASSERT_TRUE(Finite(position));
    EXPECT_NEAR(position.z, 2 + 10, 0.5f) << "a second's way at its speed, then it rests there";
    EXPECT_NEAR(position.x, 2, 1e-3f);
}

TEST_F(MotionTest, AnArcWithoutATargetLandsItsMinimumDistanceAwayJustBelowTheFloor) {
    const Ref<Projectile2> flight = Fire("Arcing", {2, 1, 2}, {0, 0, 1}, nullptr);
    StepFor(0.5f);
    EXPECT_GT(flight->GetTransform()->Position().y, 4) << "half way it is high up";
    StepFor(0.6f);
    const Vector3 position = flight->GetTransform()->Position();
    EXPECT_NEAR(position.z, 12, 1e-3f);
    EXPECT_NEAR(position.y, -0.01f, 1e-4f);
}

} // namespace

namespace {

TEST_F(MotionTest, AnExpandingShapeWidensEachSecondUpToItsMaximum) {
    SODefinableValues values;
    engine::ReadJson(engine::Json::Parse(R"({ "Values": [
        { "Name": "Extents", "ValueType": "Vector2", "Vector2": [2, 0.5] },
        { "Name": "Scale Factor", "ValueType": "Vector2", "Vector2": [1, 0] },
        { "Name": "Max Scale", "ValueType": "Vector2", "Vector2": [2, 1] }] })"),
                     engine::Value::Of(values), engine::ReadOptions::Authored());
    const auto shape = New<ExpandingShape>();
    const Ref<Projectile2> flight = Fire("Homing", {2, 1, 2}, {0, 0, 1}, nullptr);
    shape->Play(values, *flight);
    EXPECT_EQ(shape->Extents(values), Vector2(2, 0.5f));
    Step();
    for (int i = 0; i < 30; ++i) shape->UpdateShape(values, *flight);
    EXPECT_NEAR(shape->Extents(values).x, 2 * 1.5f, 1e-3f) << "half a second of growth";
    for (int i = 0; i < 60; ++i) shape->UpdateShape(values, *flight);
    EXPECT_EQ(shape->Extents(values), Vector2(4, 0.5f)) << "no wider than twice its extents";
    shape->Play(values, *flight);
    EXPECT_EQ(shape->Extents(values), Vector2(2, 0.5f)) << "each flight starts anew";
}

} // namespace

namespace {

/// A flight keeps the extents that it measured at its start, but follows a shape that changes in flight at each
/// update, and starts from the template's extents at its next flight.
TEST_F(MotionTest, AFlightMeasuresAShapeThatWidensAtEachUpdate) {
    m_Parts.m_Assets["Expanding"] = New<ExpandingShape>();
    const Ref<Projectile2> wave = m_Parts.MakeTemplate(R"({
        "Shape": "Expanding", "ShapeValues": { "Values": [
            { "Name": "Extents", "ValueType": "Vector2", "Vector2": [2, 0.5] },
            { "Name": "Scale Factor", "ValueType": "Vector2", "Vector2": [1, 0] },
            { "Name": "Max Scale", "ValueType": "Vector2", "Vector2": [3, 1] }] },
        "Motion": "Straight", "MotionValues": { "Values": [{ "Name": "Speed", "Float": 2 }] },
        "Triggers": [{ "Trigger": "OnContact", "TriggerValues": { "Warheads": [{ "Warhead": "Single" }] } }] })",
                                                       "Wave");
    const auto fire = [&] {
        return Projectile2::Create(wave, ProjectileContext(*m_Hero), nullptr, {0, 0, 1}, {2, 1, 2}, m_Hit, nullptr);
    };
    const Ref<Projectile2> flight = fire();
    EXPECT_EQ(flight->Extents(), Vector2(2, 0.5f));
    StepFor(0.5f);
    EXPECT_NEAR(flight->Length(), 2 * 1.5f, 0.1f) << "half a second of growth";
    EXPECT_FLOAT_EQ(flight->Radius(), 0.5f);
    flight->OnStop(true);
    const Ref<Projectile2> next = fire();
    ASSERT_EQ(next, flight);
    EXPECT_EQ(next->Extents(), Vector2(2, 0.5f)) << "each flight starts anew";

    const Ref<Projectile2> arrow = Fire("Straight", {2, 1, 2}, {0, 0, 1}, nullptr);
    StepFor(0.2f);
    EXPECT_EQ(arrow->Extents(), Vector2(0.6f, 0.1f));
}

/// The band that a flight sweeps is worked out with its extents: a wave lying across its way, 3 wide at its start
/// and 7 once grown, meets a Brute whose side stands about 2 off its line only because its band widened with it.
TEST_F(MotionTest, AWideningWaveSweepsTheBandOfItsPresentWidth) {
    m_Parts.m_Assets["Expanding"] = New<ExpandingShape>();
    const Ref<Projectile2> wave = m_Parts.MakeTemplate(R"({
        "Shape": "Expanding", "ShapeValues": { "Values": [
            { "Name": "Extents", "ValueType": "Vector2", "Vector2": [2, 0.5] },
            { "Name": "Is Horizontal", "ValueType": "Bool", "Int": 1 },
            { "Name": "Scale Factor", "ValueType": "Vector2", "Vector2": [1, 0] },
            { "Name": "Max Scale", "ValueType": "Vector2", "Vector2": [3, 1] }] },
        "Motion": "Straight", "MotionValues": { "Values": [{ "Name": "Speed", "Float": 2 }] },
        "Triggers": [{ "Trigger": "OnContact", "TriggerValues": { "Warheads": [{ "Warhead": "Single" }] } }] })",
                                                       "Wave");
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {-1.5f, 0, 6});
    brute->MoveState()->ChangeMovementState(MovementStateBehaviour::MovementStates::Grounded);
    Step();
    const float health = brute->GetHealth()->GetCurrentHealth();
    const Vector3 from{1, brute->GetCenter().y, 1};
    const Ref<Projectile2> flight =
        Projectile2::Create(wave, ProjectileContext(*m_Hero), nullptr, {0, 0, 1}, from, m_Hit, nullptr);
    ASSERT_TRUE(flight);
    StepFor(4);
    EXPECT_FLOAT_EQ(brute->GetHealth()->GetCurrentHealth(), health - 5);
}

TEST_F(MotionTest, AStraightShotStepsOnFromWhereItsTransformSaysItIsAsItAndItsHolderMoveAndTurn) {
    // Under the pools' holder at the identity a flight reads and sets its local pose for its world one, and keeps the
    // world rotation that a local one gave; each step here must start from what the transform itself reports.
    const Ref<Projectile2> flight = Fire("Straight", {2, 1, 2}, {1, 0, 2}, nullptr);
    ASSERT_TRUE(flight);
    const Ref<engine::Transform> shot = flight->GetTransform();
    const Ref<engine::Transform> holder = shot->Parent();
    ASSERT_TRUE(holder);
    const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const Vector3 way = engine::Normalized(Vector3{1, 0, 2});
    const std::vector<std::pair<std::string, std::function<void()>>> between = {
        {"a flight under the holder", [] {}},
        {"the holder moved away", [&] { holder->SetLocalPosition({0.5f, 0, -0.25f}); }},
        {"under the moved holder", [] {}},
        {"the holder back at the origin", [&] { holder->SetLocalPosition({0, 0, 0}); }},
        {"the shot turned by another", [&] { shot->SetRotation(engine::Euler(0, 40, 0)); }},
        {"the shot turned back by its step", [] {}},
        {"the holder turned", [&] { holder->SetLocalRotation(engine::Euler(0, 30, 0)); }},
        {"under the turned holder", [] {}},
        {"the holder turned back", [&] { holder->SetLocalRotation({1, 0, 0, 0}); }},
        {"the holder scaled", [&] { holder->SetLocalScale({2, 2, 2}); }},
        {"the holder at its scale again", [&] { holder->SetLocalScale({1, 1, 1}); }},
        {"the shot placed by another", [&] { shot->SetPosition(shot->Position() + Vector3{0, 0, 0.5f}); }},
        {"on from there", [] {}},
    };
    for (const auto& [name, change] : between) {
        change();
        const Vector3 from = shot->Position();
        Step();
        ASSERT_FALSE(flight->IsDestroyed()) << name;
        EXPECT_TRUE(same(flight->Motion()->PreviousPosition(), from)) << name;
        EXPECT_TRUE(same(ProjectileMotion::WorldPosition(*shot), shot->Position())) << name;
        const Vector3 scale = ProjectileMotion::StandsAsLocal(*shot) ? shot->LocalScale() : shot->WorldScale();
        EXPECT_TRUE(same(scale, shot->WorldScale())) << name;
        EXPECT_LT(engine::Distance(flight->Motion()->CurrentPosition(), shot->Position()), 1e-5f) << name;
        EXPECT_NEAR(engine::Dot(shot->Forward(), way), 1, 1e-5f) << name << ": it faces its way after its step";
    }
    holder->SetLocalRotation({1, 0, 0, 0});
    holder->SetLocalScale({1, 1, 1});
}

} // namespace

namespace {

/// A pooled clone looks up its motion's values at its first flight. A later flight of it, from another giver, flies
/// step for step as a fresh clone's flight beside it does: a value that a stat gives is read with each flight's stats.
TEST_F(MotionTest, AReusedCloneFliesEachMotionAsAFreshCloneDoes) {
    m_Parts.m_Assets["Sine"] = New<ProjectileMotionSine>();
    m_Parts.m_Assets["Wave"] = New<ProjectileMotionWave>();
    m_Parts.m_Assets["Damage"] = m_Arena.Stat("Damage");
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {9, 0, 6});
    Step();
    // By the giver's damage: the hero's differs from the brute's.
    const std::string byDamage = R"({ "Stat": "Damage", "Modifiers": [{ "Type": "Multiply", "ModValue": 0.1 }] })";
    const std::vector<std::pair<std::string, std::string>> motions = {
        {"Sine",
         Concat(R"([{ "Name": "Speed", "Float": 4 }, { "Name": "Frequency", "Float": 3 },
            { "Name": "MinAmplitude", "Float": )",
                byDamage, R"( }, { "Name": "MaxAmplitude", "Float": 4 }, { "Name": "AmplitudeScale", "Float": 2 }])")},
        {"Wave", Concat(R"([{ "Name": "VerticleShift", "Float": )", byDamage, " }]")},
        {"Homing", Concat(R"([{ "Name": "Speed", "Float": 6 }, { "Name": "Max Rotation", "Float": )", byDamage, " }]")},
    };
    for (const auto& [motion, values] : motions) {
        const Ref<Projectile2> shot =
            m_Parts.MakeTemplate(Concat(R"({
            "Shape": "Trail", "ShapeValues": { "Values": [{ "Name": "Extents", "ValueType": "Vector2", "Vector2": [0.2, 0.1] }] },
            "Motion": ")",
                                        motion, R"(", "MotionValues": { "Values": )", values, R"( },
            "Triggers": [{ "Trigger": "OnContact", "TriggerValues": { "Warheads": [{ "Warhead": "Single" }] } }] })"),
                                 Concat(motion, "Shot"));
        const auto fire = [&](const Ref<CombatUnit>& giver) {
            return Projectile2::Create(shot, ProjectileContext(*giver), nullptr, {1, 0, 0.2f}, {2, 1, 2}, m_Hit, brute);
        };
        const Ref<Projectile2> first = fire(m_Hero);
        Step(5);
        first->OnStop(true);
        const Ref<Projectile2> reused = fire(brute);
        const Ref<Projectile2> fresh = fire(brute);
        ASSERT_EQ(reused, first) << motion;
        ASSERT_NE(fresh, first) << motion;
        for (int step = 0; step < 20 && !reused->IsDestroyed() && !fresh->IsDestroyed(); ++step) {
            Step();
            const Vector3 a = reused->GetTransform()->Position();
            const Vector3 b = fresh->GetTransform()->Position();
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << motion << " at step " << step;
        }
        reused->OnStop(true);
        fresh->OnStop(true);
    }
}

// A step that the quick test takes for one along the faced way must be one that the full test of its way takes so
// too, or a shot would stay unturned where it turned before: steps of straight flights at every speed from every
// place, and steps turned away from the faced way by angles around the bound of the full test.
TEST(SurelyAlongTest, ASureStepIsOneThatTheFullTestFindsAlongTheWay) {
    std::mt19937 random(81);
    std::uniform_real_distribution<float> unit(-1, 1);
    std::uniform_real_distribution<float> exponent(0, 1);
    const auto direction = [&] {
        Vector3 v;
        do v = {unit(random), unit(random), unit(random)};
        while (engine::SqrMagnitude(v) < 0.01f);
        return v / engine::Magnitude(v);
    };
    const auto alongTheWay = [](Vector3 step, Vector3 faced) {
        const float length = engine::Magnitude(step);
        return length > ProjectileMotion::MIN_DELTA &&
               engine::SqrMagnitude(step / length - faced) < ProjectileMotion::SAME_WAY;
    };
    int sure = 0;
    int fullOnly = 0;
    for (int i = 0; i < 200000; ++i) {
        // From a place anywhere within 300 m.
        const Vector3 from = direction() * 300.0f * exponent(random);
        Vector3 step;
        Vector3 faced;
        if (i % 2 == 0) {
            // A straight flight at 0.1 to 100 m/s, in steps of a sixtieth to a thousandth of a second, faced the way of
            // its first step as it was turned to it, and taking its second.
            const Vector3 velocity = direction() * std::pow(10.0f, 3 * exponent(random) - 1);
            const float seconds = 1 / (60 + 940 * exponent(random));
            const Vector3 first = from + velocity * seconds;
            faced = (first - from) / engine::Magnitude(first - from);
            step = first + velocity * seconds - first;
        } else {
            // Turned away by 1e-8 to 1e-3 radians, 1e-5 to 100 m long.
            faced = direction();
            const Vector3 side = engine::Normalized(engine::Cross(faced, direction()));
            const float angle = std::pow(10.0f, -8 + 5 * exponent(random));
            const float length = std::pow(10.0f, -5 + 7 * exponent(random));
            step = (faced * std::cos(angle) + side * std::sin(angle)) * length;
        }
        const bool quick = ProjectileMotion::SurelyAlong(step, faced);
        const bool full = alongTheWay(step, faced);
        ASSERT_TRUE(!quick || full) << engine::Format("step {0} {1} {2}, faced {3} {4} {5}", step.x, step.y, step.z,
                                                      faced.x, faced.y, faced.z);
        sure += quick;
        fullOnly += full && !quick;
    }
    // Most steps that go the way are found so by the quick test; the rest are left to the full one.
    EXPECT_GT(sure, 100000);
    EXPECT_GT(fullOnly, 0);
}

} // namespace
