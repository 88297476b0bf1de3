/*
 * Checks the shapes in which a unit's traps are laid, the track that drops a trail of them, the
 * set-up of a spawn track and the warhead that sows a trap from a shot. For the shapes, Deploy
 * copies the shape, starts it around the hero and updates it until it reports that it has
 * finished; the placed traps are then read from LiveTraps. Traps stay alive after a run, so cases
 * that follow one another in a loop destroy theirs and step the engine before the next begins.
 */
#include "rooms/traps/trap_deployment.h"

#include <algorithm>
#include <cmath>

#include "combat/act/unit_params.h"
#include "combat/enemies/move_collision.h"
#include "combat/enemies/movement/spawn_tracks.h"
#include "combat/enemies/movement_state_behaviour.h"
#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/projectile_triggers.h"
#include "combat/projectiles/warheads.h"
#include "combat/units/combat_unit.h"
#include "core/game_util.h"
#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "fx/models/object_locators.h"
#include "rooms/traps/trap_effects.h"
#include "support/content.h"
#include "support/near.h"
#include "support/projectile_parts.h"
#include "support/trap_test.h"

namespace {

using test::CountingEffect;
using test::ScriptedTrigger;

class TrapDeploymentTest : public test::TrapTest {
protected:
    void SetUp() override {
        test::TrapTest::SetUp();
        m_Hero = m_Arena.SpawnHero({2, 0, 1});
        Step();
        m_Template = MakeTemplate(New<ScriptedTrigger>(), New<CountingEffect>());
    }
    void TearDown() override {
        for (const Ref<Trap>& trap : LiveTraps()) Destroy(trap->GetSceneObject());
        Step();
        test::TrapTest::TearDown();
    }
    /// Runs a copy of the shape around the hero until it has placed everything; gives the ground points placed.
    std::vector<Vector2> Deploy(const Ref<SOTrapDeploymentShape>& shape, float yaw = 0) {
        const Ref<SOTrapDeploymentShape> copy = Instantiate(shape);
        const Ref<WorldObjLocator> locator = New<WorldObjLocator>();
        test::SetField(*locator, "m_Rotation", Vector3(0, yaw, 0));
        locator->OnLoaded();
        copy->RunDeployment(m_Template, UnitParams(*m_Hero), nullptr, locator);
        // The limit of 10 frames turns a deployment that never ends into a failed check rather
        // than a hang.
        for (int frame = 0; frame < 10 && !copy->FinishedDeployment(); ++frame) {
            copy->Update();
            Step();
        }
        EXPECT_TRUE(copy->FinishedDeployment());
        std::vector<Vector2> points;
        for (const Ref<Trap>& trap : LiveTraps()) {
            const Vector3 p = trap->GetTransform()->Position();
            // Takes off the hero's ground position from SetUp, so a trap at (2, 0, 4) comes out as
            // (0, 3), straight ahead.
            points.push_back(Vector2(p.x, p.z) - Vector2(2, 1));
        }
        return points;
    }

    Ref<CombatUnit> m_Hero;
    Ref<Trap> m_Template;
};

/// Degrees from +z towards -x.
float Bearing(Vector2 offset) {
    // Negating x makes the angle grow towards -x: an offset of (-3, 0) gives 90, and (3, 0) gives
    // -90, returned as 270.
    const float degrees = std::atan2(-offset.x, offset.y) * engine::Rad2Deg;
    // Rounding can put a bearing of 0 a hair below it; the margin keeps such a value near 0
    // instead of sending it to about 360, where it would be sorted last.
    return degrees < -0.01f ? degrees + 360 : degrees;
}

TEST_F(TrapDeploymentTest, AnArcFillsItsAngleAtItsGapOrSharesItAmongItsCount) {
    struct Case {
        int count;
        float gap;
        float arc;
        std::vector<float> bearings;
    };
    // With a count of 0 the gap decides: 360 / 45 gives 8 traps, and none at 360, which would fall
    // on the first. Three over 90 degrees stand 90 / 3 = 30 apart and ignore the gap of 5. A gap
    // of 45 does not fit into 20 degrees even once, so nothing is placed.
    for (const Case& test :
         {Case{0, 45, 360, {0, 45, 90, 135, 180, 225, 270, 315}}, Case{3, 5, 90, {0, 30, 60}}, Case{0, 45, 20, {}}}) {
        SCOPED_TRACE(Concat(test.count, " at ", test.gap, " over ", test.arc));
        const Ref<TrapArcDeployment> arc = New<TrapArcDeployment>();
        // A delay of -1 places the whole set without waiting between traps.
        arc->SetCount(test.count, -1);
        arc->SetArc(test.gap, 3, test.arc);
        std::vector<float> bearings;
        for (const Vector2& point : Deploy(arc)) {
            EXPECT_NEAR(engine::Magnitude(point), 3, 1e-4f) << "on the radius around the target point";
            bearings.push_back(Bearing(point));
        }
        std::ranges::sort(bearings);
        ASSERT_EQ(bearings.size(), test.bearings.size());
        for (size_t i = 0; i < bearings.size(); ++i) EXPECT_NEAR(bearings[i], test.bearings[i], 1e-3f);
        for (const Ref<Trap>& trap : LiveTraps()) Destroy(trap->GetSceneObject());
        Step();
    }
}

TEST_F(TrapDeploymentTest, ALineSpacesItsTrapsAlongTheDirectionFromTheTarget) {
    const Ref<TrapLineDeployment> line = New<TrapLineDeployment>();
    line->SetCount(0, -1);
    // A gap of 1 over a length of 3 gives three traps at 0, 1 and 2; the end point at 3 gets none.
    line->SetLine(1, 3);
    std::vector<float> along;
    for (const Vector2& point : Deploy(line)) {
        EXPECT_NEAR(point.x, 0, 1e-4f);
        along.push_back(point.y);
    }
    std::ranges::sort(along);
    EXPECT_THAT(along, testing::ElementsAre(0, 1, 2)) << "the hero faces +z";
}

TEST_F(TrapDeploymentTest, PlacedTrapsFaceTheTargetDirectionAndBelongToTheUnit) {
    const Ref<TrapCircleDeployment> circle = New<TrapCircleDeployment>();
    circle->SetCount(2, -1);
    // No radius is set here, so the points are held against the default of 1. The yaw of 90 shows
    // up below as a forward along +x.
    for (const Vector2& point : Deploy(circle, 90)) EXPECT_LE(engine::Magnitude(point), 1.0f + 1e-4f);
    ASSERT_EQ(LiveTraps().size(), 2u);
    for (const Ref<Trap>& trap : LiveTraps()) {
        EXPECT_EQ(trap->Owner(), m_Hero);
        EXPECT_EQ(trap->GetTeam(), m_Hero->GetTeam());
        EXPECT_NEAR(trap->GetTransform()->Forward().x, 1, 1e-4f);
        EXPECT_EQ(trap->GetTransform()->Position().y, 0);
    }
}

TEST_F(TrapDeploymentTest, ADelayPlacesOneTrapAtATime) {
    const Ref<TrapRoomDeployment> room = New<TrapRoomDeployment>();
    room->SetCount(4, 0.5f);
    const Ref<SOTrapDeploymentShape> copy = Instantiate(Ref<SOTrapDeploymentShape>(room));
    copy->RunDeployment(m_Template, UnitParams(*m_Hero), nullptr, New<WorldObjLocator>());
    std::vector<int> placedAtQuarters;
    // Four traps half a second apart, watched in steps of a quarter second: the first comes on the
    // opening update and the others on quarters 2, 4 and 6. The loop ends on quarter 6, because
    // the shape reports its end on the same update as its last trap.
    for (int quarter = 0; quarter < 10; ++quarter) {
        const size_t before = LiveTraps().size();
        copy->Update();
        if (LiveTraps().size() > before) placedAtQuarters.push_back(quarter);
        if (copy->FinishedDeployment()) break;
        Step(1, 0.25f);
    }
    EXPECT_THAT(placedAtQuarters, testing::ElementsAre(0, 2, 4, 6));
    EXPECT_TRUE(copy->FinishedDeployment()) << "on the update that places the fourth";
}

TEST_F(TrapDeploymentTest, ACountAboveTheCapPlacesSixtyFour) {
    const Ref<TrapArcDeployment> arc = New<TrapArcDeployment>();
    arc->SetCount(0, -1);
    // 360 / 0.5 asks for 720 traps; the deployment cuts that to 64 and warns with the number asked
    // for.
    arc->SetArc(0.5f, 3, 360);
    EXPECT_EQ(Deploy(arc).size(), 64u);
    EXPECT_THAT(TakeWarnings(), testing::Contains(testing::HasSubstr("asks for 720 at once")));
}

/// The trail track, driven by the test as its node would.
class TrailProbe : public DeployTrailTrapTrack {
public:
    // Goes through the track's start in order and gives false as soon as the initialising or the
    // start is refused, in which case OnStart does not run.
    bool Begin(CombatUnit& unit) {
        const Ref<UnitParams> params = New<UnitParams>(unit);
        if (!OnInitialize(params) || !TryStart(params)) return false;
        OnStart();
        return true;
    }
    using DeployTrailTrapTrack::OnEnd;
    using DeployTrailTrapTrack::OnUpdate;
};

TEST_F(TrapDeploymentTest, ATrailDropsATrapEveryTwoRadiiWhileItsLastOneLasts) {
    const Ref<TrapEffectTouch> touch = New<TrapEffectTouch>();
    const Ref<CircleHitBox> circle = New<CircleHitBox>();
    circle->SetRadius(0.5f);
    touch->SetHit(circle, Damage());
    struct Case {
        const char* name;
        Ref<SOTrapEffect> effect;
        float lifeTime;
        float walk;
        size_t traps;
    };
    // The gap is two radii. A touch radius of 0.5 gives traps at 0, 1, 2 and 3 on a walk of 3.2;
    // the fallback radius of 1 gives 0, 2 and 4 on a walk of 4.5. Standing still leaves just the
    // first one. A life of 0.5 s has run out before the walk begins, and the trail then lays no
    // more.
    for (const Case& test : {Case{"standing", touch, 1, 0, 1}, Case{"walking", touch, 10, 3.2f, 4},
                             Case{"after the last one expired", touch, 0.5f, 3, 0},
                             Case{"no touch effect", New<CountingEffect>(), 10, 4.5f, 3}}) {
        SCOPED_TRACE(test.name);
        m_Template = MakeTemplate(New<ScriptedTrigger>(), test.effect, test.lifeTime);
        TrailProbe track;
        test::SetField(track, "m_TrapPrefab", m_Template);
        test::SetField(track, "m_FXTrail",
                       test::BuildTemplate(R"({ ParticleSystem: { Loop: true, StartLifetime: 2 } })", "Trail"));
        m_Hero->GetTransform()->SetPosition({0, 0, 0});
        ASSERT_TRUE(track.Begin(*m_Hero));
        Room(RoomStates::Active);
        // A template without a touch effect has no radius to read: the track reports an error and
        // goes on with a radius of 1.
        if (!Cast<TrapEffectTouch>(test.effect.Get())) {
            EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("is not of type TrapEffectTouch")));
            EXPECT_EQ(track.TrailRadius(), 1);
        } else {
            EXPECT_EQ(track.TrailRadius(), 0.5f);
        }
        // Long enough for the trap dropped at the start to expire before the hero moves, with no
        // update of the track in between.
        if (test.lifeTime < 1) StepFor(2.6f);
        for (float z = 0; z < test.walk; z += 0.1f) {
            m_Hero->GetTransform()->SetPosition({0, 0, z + 0.1f});
            track.OnUpdate(0);
            Step();
        }
        EXPECT_EQ(LiveTraps().size(), test.traps);
        track.OnEnd();
        for (const Ref<Trap>& trap : LiveTraps()) Destroy(trap->GetSceneObject());
        Step();
    }
}

/// A spawn track set up by the test as its tree would.
class SpawnProbe : public SpawnUnitTrack {
public:
    bool Setup(CombatUnit& unit) { return OnInitialize(New<UnitParams>(unit)); }
};

TEST_F(TrapDeploymentTest, ASpawnTrackWhoseSearchMayLeaveTheRoomNeverRuns) {
    struct Case {
        MoveCollision mask;
        bool valid;
        const char* error;
    };
    for (const Case& test : {Case{MoveCollision::Unit | MoveCollision::Wall, false,
                                  "must contain Bounds otherwise units "
                                  "can spawn outside of room bounds"},
                             Case{MoveCollision::Unit | MoveCollision::Bounds, true, ""}}) {
        SpawnProbe track;
        const Ref<SOMoveCollision> collision = New<SOMoveCollision>();
        collision->SetMask(test.mask);
        test::SetField(track, "m_SearchCollision", collision);
        test::SetField(track, "m_Locator", Ref<BaseLocator>(New<WorldObjLocator>()));
        // A development build throws the developer error out of the set-up, which ends the track's initialisation.
        std::string error;
        bool valid = false;
        try {
            // A throw skips the assignment, so valid stays false for the mask that lacks Bounds.
            valid = track.Setup(*m_Hero);
        } catch (const std::exception& exception) {
            error = exception.what();
        }
        EXPECT_EQ(valid, test.valid);
        EXPECT_THAT(error, testing::HasSubstr(test.error));
    }
}

TEST_F(TrapDeploymentTest, AShotSowsItsTrapWhereItMetSomethingOrElseWhereItIs) {
    test::ProjectileParts parts;
    parts.m_Assets["Timer"] = New<TimeTrigger>();
    parts.m_Assets["Sow"] = New<WarheadDeployTrap>();
    parts.m_Assets["Bramble"] = m_Template->GetSceneObject();
    const Ref<UnitHitboxRadiusTrigger> reach = New<UnitHitboxRadiusTrigger>();
    reach->SetTarget(UnitHitboxRadiusTrigger::TargetUnit::ProjectileTarget);
    parts.m_Assets["Reach"] = reach;
    // The target of the seed, in its path at z = 7.5: the timed seed goes off at 6, before
    // reaching it, and the contact seed flies on past it to the wall.
    const Ref<CombatUnit> stump = m_Arena.SpawnHero({4, 0, 7.5f});
    const Ref<engine::SceneObject> post = test::BuildObject("{ BoxCollider: { Size: [6, 2, 0.4] } }");
    post->SetLayer(GameUtil::LAYER_INDEX_ROOMBOUNDS);
    post->GetTransform()->SetPosition({4, 1, 9});
    // A slow seed that goes off after a little flight, or on the first wall it meets.
    const struct {
        const char* name;
        const char* trigger;
        const char* values;
        // Expected ground point as x and z. The timed seed starts at z = 5 and flies 2 units a
        // second for 0.5 s, so its trap lies at z = 6; the reach case ends at 7, the stump's z of
        // 7.5 less its radius of 0.5.
        Vector2 trap;
        float slack;
    } cases[] = {
        {"a timed trigger, in open floor",
         "Timer",
         R"("Values": [{ "Name": "Trigger Time", "Float": 0.5 }],)",
         {4, 6},
         0.15f},
        // The sweep's rays meet the wall a little ahead of the shot and across its width.
        {"a collision, at the wall", "OnContact", "", {4, 8.4f}, 0.5f},
        // A reach trigger sets no point of its own: the trap lies on the edge of the unit that the seed reached.
        {"a reach of its target, on the target's circle", "Reach", "", {4, 7.5f - 0.5f}, 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<Projectile2> seed = parts.MakeTemplate(
            Concat(
                R"({ "Shape": "Trail", "ShapeValues": { "Values": [{ "Name": "Extents", "ValueType": "Vector2", "Vector2": [0.2, 0.2] }] },
            "Motion": "Straight", "MotionValues": { "Values": [{ "Name": "Speed", "Float": 2 }] },
            "Triggers": [{ "Trigger": ")",
                c.trigger, R"(", "TriggerValues": { )", c.values, R"( "Warheads": [
                { "Warhead": "Sow", "Values": { "Values": [{ "Name": "Trap Prefab", "ValueType": "SceneObject", "Object": "Bramble" }] } }] } }] })"),
            "Seed");
        Projectile2::Create(seed, ProjectileContext(*m_Hero), nullptr, {0, 0, 1}, {4, 1, 5}, Damage(), stump);
        for (int frame = 0; frame < 300 && LiveTraps().empty(); ++frame) Step();
        const std::vector<Ref<Trap>> traps = LiveTraps();
        ASSERT_EQ(traps.size(), 1u);
        const Vector3 at = traps[0]->GetTransform()->Position();
        EXPECT_NEAR(at.x, c.trap.x, c.slack);
        EXPECT_NEAR(at.z, c.trap.y, c.slack);
        // The shot flies at a height of 1, yet its trap must lie on the floor.
        EXPECT_EQ(at.y, 0);
        Destroy(traps[0]->GetSceneObject());
        Step();
    }
    Destroy(post);
    Destroy(stump->GetSceneObject());
}

} // namespace
