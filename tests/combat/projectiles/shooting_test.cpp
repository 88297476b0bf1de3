/*
 * Drives shapes, tracks, a turret and controllers directly and compares what leaves them with
 * worked-out numbers. Most tests read the hero's ShotRecorder, which logs the position and
 * direction of her shots. A shape fires in OnStart what is due at once, in UpdateShape what has
 * fallen due since, and in OnEnd the rest. A track has to pass Initialize before StateEnter sets
 * it going. The controller tests count salvos through a small subclass instead, and the last test
 * looks only at how lanes are divided.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "combat/abilities/upgrades/so_ability_upgrade.h"
#include "combat/enemies/movement_state_behaviour.h"
#include "combat/enemies/targeting_behaviour.h"
#include "combat/processes/hp_change_effects.h"
#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/shooting/auto_shooter_behaviour.h"
#include "combat/projectiles/shooting/shoot_controllers.h"
#include "combat/projectiles/shooting/shoot_shapes.h"
#include "combat/projectiles/shooting/shoot_target.h"
#include "combat/projectiles/shooting/shoot_tracks.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/so_hit.h"
#include "combat/units/locators/locators.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "support/combat_arena.h"
#include "support/content.h"
#include "support/pixels.h"
#include "support/projectile_parts.h"

namespace {

using test::CombatArena;
using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

using test::ShotRecorder;

/// The hero at the origin facing +z fires the arena's arrow through shapes that the tests start and step by hand.
class ShootShapeTest : public test::CombatArenaTest {
protected:
    void SetUp() override {
        m_Hero = m_Arena.SpawnHero({0, 0, 0});
        m_Recorder = Cast<ShotRecorder>(m_Hero->AddSharedComponent(TypeOf<ShotRecorder>()));
        Step();
    }

    // The locator is built on the hero's transform, so turning her turns the later shots of a
    // following shape. The call itself already fires what is due at time 0: one shot of a line
    // over a second, the whole fan when `seconds` is 0.
    void Start(ShootShape& shape, float seconds) {
        const auto locator = New<LocatorTransform>(nullptr, m_Hero->GetTransform());
        shape.OnStart(*m_Track, m_Arrow, m_Hit, nullptr, locator, engine::Axis::Forward, m_Hero, nullptr, seconds);
    }
    size_t Shots() const { return m_Recorder->m_Positions.size(); }

    // Has to stay above m_Arrow: members are initialised in the order of their declaration, and
    // m_Arrow is built from this one.
    test::ProjectileParts m_Parts;
    Ref<Projectile2> m_Arrow = m_Parts.Arrow();
    Ref<SOHit> m_Hit = CombatArena::MakeHit("Arrow", {CombatArena::MakeEffect("Sting", -5)});
    Ref<ShootAtTrack> m_Track = New<ShootAtTrack>();
    Ref<CombatUnit> m_Hero;
    Ref<ShotRecorder> m_Recorder;
};

TEST_F(ShootShapeTest, ALineOverOneSecondLeavesAtEvenTimesFromItsRightEndToItsLeft) {
    const auto line = New<ShootShapeLine>();
    line->SetWidth(2);
    Start(*line, 1);
    EXPECT_EQ(Shots(), 1u) << "the first shot leaves at once";
    // Five shots over one second are 1 / (5 - 1) = 0.25 apart, due at 0, 0.25, 0.5, 0.75 and 1.
    // UpdateShape takes the time since the start, not since the last update. The step at 0.25 pins
    // that a shot leaves exactly when it is due, and the one at 0.7 that a shot already fired does
    // not leave again.
    const struct {
        float time;
        size_t shots;
    } steps[] = {{0.2f, 1}, {0.25f, 2}, {0.6f, 3}, {0.7f, 3}};
    for (const auto& step : steps) {
        line->UpdateShape(step.time, engine::Time::DeltaTime());
        EXPECT_EQ(Shots(), step.shots) << "at " << step.time;
    }
    // One frame covers the shots due at 0.75 and 1, and both leave.
    line->UpdateShape(1, engine::Time::DeltaTime());
    ASSERT_EQ(Shots(), 5u);
    EXPECT_TRUE(line->FinishedShooting());
    EXPECT_THAT(m_Recorder->Xs(), Pointwise(FloatNear(1e-4f), {1.0f, 0.5f, 0.0f, -0.5f, -1.0f}));
}

TEST_F(ShootShapeTest, AFollowingShapeAimsALateShotWhereItsLocatorFacedWhenTheShotFellDue) {
    const auto line = New<ShootShapeLine>();
    line->SetFollowLocator(true);
    Start(*line, 1);
    // Lets one frame pass between the start, which saw her at yaw 0, and the update, which sees
    // 90. The shot is placed half of that frame back, at 90 * 0.5 = 45; her present facing alone
    // would give 90.
    Step();
    m_Hero->GetTransform()->SetRotation(engine::Euler(0, 90, 0));
    // The second shot fell due half a frame ago, when the hero had turned half way.
    line->UpdateShape(0.25f + EngineTest::FrameSeconds / 2, engine::Time::DeltaTime());
    ASSERT_EQ(Shots(), 2u);
    EXPECT_THAT(m_Recorder->Yaws(), Pointwise(FloatNear(1e-3f), {0.0f, 45.0f}));
}

TEST_F(ShootShapeTest, ATrackCutShortFiresTheShotsStillDueAtItsEnd) {
    const auto line = New<ShootShapeLine>();
    Start(*line, 1);
    line->UpdateShape(0.3f, engine::Time::DeltaTime());
    EXPECT_EQ(Shots(), 2u);
    line->OnEnd();
    EXPECT_EQ(Shots(), 5u);
}

TEST_F(ShootShapeTest, AFanSpansItsAngleEvenlyAndAnEvenCountStopsAStepShort) {
    // Five shots over 90 degrees divide it by their gaps: 90 / 4 = 22.5, from -45 to 45. Four over
    // 60 divide it by their count: 60 / 4 = 15, from -30 to 15, so the right edge at 30 stays
    // empty. A single shot goes straight ahead, not to the edge at -30.
    const struct {
        int projectiles;
        float angle;
        std::vector<float> yaws;
    } cases[] = {{5, 90, {-45, -22.5f, 0, 22.5f, 45}}, {4, 60, {-30, -15, 0, 15}}, {1, 60, {0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.projectiles);
        m_Recorder->m_Directions.clear();
        const auto fan = New<ShootShapeArc>();
        fan->SetProjectiles(c.projectiles);
        fan->SetAngle(c.angle);
        Start(*fan, 0);
        EXPECT_THAT(m_Recorder->Yaws(), Pointwise(FloatNear(1e-3f), c.yaws));
    }
}

TEST_F(ShootShapeTest, AFollowingShapeWithNoTimeBetweenUpdatesPlacesItsShotsWhereTheLocatorIs) {
    const auto line = New<ShootShapeLine>();
    line->SetFollowLocator(true);
    Start(*line, 1);
    // No game time passes between the start and this update, so there is no gap to place the late shots in.
    line->UpdateShape(0.6f, engine::Time::DeltaTime());
    ASSERT_EQ(Shots(), 3u);
    // The shots of 0, 0.25 and 0.5 have left. Dividing by a gap of zero would give NaN or
    // infinity, which the count above would not notice.
    for (const Vector3& position : m_Recorder->m_Positions) {
        EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.z)) << position.x << ", " << position.z;
    }
}

TEST_F(ShootShapeTest, AimingRulesTurnTheShotInOrderOnTopOfEachOther) {
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {4, 0, 4});
    const auto atTarget = New<SOShootTargetDefault>();
    atTarget->SetIgnoreTarget(false);
    const auto pan = New<SOShootTargetPan>();
    pan->SetAngle(10);
    const LocatorTransform locator(nullptr, m_Hero->GetTransform());
    // The brute at (4, 0, 4) lies 45 degrees to the right of +z. Each rule turns the direction
    // that the one before it left, so aiming and then panning gives 45 + 10 = 55, and a pan listed
    // twice counts twice. Without rules the locator's forward stands, although a target is given.
    const struct {
        std::vector<Ref<SOShootTarget>> rules;
        float yaw;
    } cases[] = {{{}, 0}, {{atTarget}, 45}, {{atTarget, pan}, 55}, {{pan, pan}, 20}};
    for (const auto& c : cases) {
        m_Track->SetTargeting(c.rules);
        const Vector3 direction = m_Track->ShootDirection(locator, brute.Get());
        EXPECT_NEAR(engine::SignedAngle(engine::Axis::Forward, direction, engine::Axis::Up), c.yaw, 1e-3f);
    }
}

TEST_F(ShootShapeTest, TheHeroClearsTenMobsShootingHerTargetAtEachTurn) {
    std::vector<Ref<CombatUnit>> mobs;
    for (int i = 0; i < 10; ++i) {
        const Vector3 at{1.5f + static_cast<float>(i % 5) * 1.2f, 0, 3.5f + static_cast<float>(i / 5) * 2};
        mobs.push_back(m_Arena.SpawnMob("Brute", at));
        mobs.back()->MoveState()->ChangeMovementState(MovementStateBehaviour::MovementStates::Grounded);
    }
    auto& targeting = static_cast<PlayerTargetingBehaviour&>(*m_Hero->GetTargeting());
    const auto track = New<ShootAtTrack>();
    track->SetProjectile(m_Arrow);
    track->SetHit(CombatArena::MakeHit(
        "Bolt", {Cast<SOHitEffect>(test::BuildAsset("{ SOHitEffectDamage: { Damage: 20 } }", "Bolt"))}));
    const auto atTarget = New<SOShootTargetDefault>();
    atTarget->SetIgnoreTarget(false);
    track->SetTargeting({atTarget});
    // From her body's middle, so that the bolts meet the mobs' capsules.
    track->SetLocator(Cast<BaseLocator>(test::BuildAsset(R"({ ObjLocator: { ParentName: "Body" } })", "Chest")));
    const auto alive = [&] {
        return std::ranges::count_if(mobs,
                                     [](const Ref<CombatUnit>& mob) { return mob && !mob->GetHealth()->IsDead(); });
    };
    // Each turn she picks her target as her targeting does while she stands, and her shoot track fires at it.
    for (int turn = 0; turn < 40 && alive() > 0; ++turn) {
        // The target is chosen before the params are built from it; params kept from an earlier
        // turn would still name that turn's mob. The cap of forty turns makes a hero who keeps
        // missing fail the count below instead of looping for ever.
        targeting.ForceNextUpdate();
        targeting.UpdateTarget();
        const auto params = New<UnitParams>(m_Hero->GetSceneObject(), m_Hero, m_Hero->GetTarget());
        ASSERT_TRUE(track->Initialize(nullptr, nullptr, params));
        ActTrackPlay play;
        track->StateEnter(play, 1, params);
        StepFor(0.25f);
        if (turn == 6) test::SaveScreenshot("arena-hero-clears-mobs");
    }
    EXPECT_EQ(alive(), 0);
    EXPECT_GE(Shots(), 20u) << "two bolts for each mob at least";
}

TEST_F(ShootShapeTest, TheTurretFiresEachAbilityOnceForEachRuleEveryPeriodWhileTheRoomIsActive) {
    const auto turret = Cast<AutoShooterBehaviour>(m_Hero->AddSharedComponent(TypeOf<AutoShooterBehaviour>()));
    turret->OnInitializeUnit(*m_Hero);
    turret->SetHit(m_Hit);
    const auto left = New<SOShootTargetPan>();
    left->SetAngle(-30);
    const auto right = New<SOShootTargetPan>();
    right->SetAngle(30);
    // A track runs its rules one after another on a single shot, but the turret fires a shot for
    // each rule. One ability and two rules give two shots, at -30 and 30; chained, the two pans
    // would cancel out to 0.
    turret->SetTargeting({left, right});
    const auto ability = New<SOAbilityAutoShoot>();
    ability->SetProjectile(m_Arrow);
    turret->AddAbility(ability);
    StepFor(1);
    EXPECT_EQ(Shots(), 0u) << "not before the room is active";
    BattleMessage::RoomStateChangedData active;
    active.State = RoomStates::Active;
    BattleMessage::Route(BattleMessage::Type::RoomStateChanged, active);
    Step();
    EXPECT_THAT(m_Recorder->Yaws(), Pointwise(FloatNear(1e-3f), {-30.0f, 30.0f}));
    // Holds two periods of 0.5 seconds with a little to spare for the frame length, so two more
    // volleys join the first: 2 + 2 * 2 = 6.
    StepFor(1.05f);
    EXPECT_EQ(Shots(), 6u) << "and again every half second";
    BattleMessage::RoomStateChangedData teardown;
    teardown.State = RoomStates::Teardown;
    BattleMessage::Route(BattleMessage::Type::RoomStateChanged, teardown);
    StepFor(1);
    EXPECT_EQ(Shots(), 6u);
    turret->OnRevive();
    EXPECT_TRUE(turret->Active());
}

/// Counts its salvos.
class CountingController : public ShootControllerTimed {
    QUOR_TYPE(CountingController);

public:
    int m_Salvos = 0;

protected:
    void OnSalvo() override { ++m_Salvos; }
};

TEST_F(ShootShapeTest, ATimedControllerFiresItsSalvosOnItsTiming) {
    const auto params = New<UnitParams>(m_Hero->GetSceneObject(), m_Hero, nullptr);
    const auto single = New<CountingController>();
    single->SetShot(m_Arrow, m_Hit);
    single->SetSalvoCounts(0, 1);
    EXPECT_EQ(single->GetEndEventType(), Act::EndEventType::NoEndEvent);
    // The draw may come out as 0 or 1, and a 0 must still give a salvo; five starts make it likely
    // that both come up. The count runs on because a restart does not reset it.
    for (int i = 0; i < 5; ++i) {
        single->StartController(params);
        EXPECT_EQ(single->m_Salvos, i + 1) << "one salvo at once, whatever was drawn";
    }
    const auto several = New<CountingController>();
    several->SetShot(m_Arrow, m_Hit);
    several->SetSalvoCounts(3, 3);
    several->StartController(params);
    EXPECT_EQ(several->m_Salvos, 0) << "the first one interval after the start";
    // OnUpdate takes the time since the last call. With an interval of one second the calls bring
    // the clock to 0.6, 1.2, 2.3 and 3.4, so the last three fire one salvo each. The result turns
    // false in the very call that fires the last salvo.
    EXPECT_TRUE(several->OnUpdate(0.6f));
    EXPECT_TRUE(several->OnUpdate(0.6f));
    EXPECT_EQ(several->m_Salvos, 1);
    EXPECT_TRUE(several->OnUpdate(1.1f));
    EXPECT_FALSE(several->OnUpdate(1.1f)) << "the third salvo was the last";
    EXPECT_EQ(several->m_Salvos, 3);
}

TEST_F(ShootShapeTest, AControllerTrackRunsItsOwnCopyOfAValidController) {
    const auto params = New<UnitParams>(m_Hero->GetSceneObject(), m_Hero, nullptr);
    const auto controller = New<CountingController>();
    const auto track = New<ShootControllerTrack>();
    track->SetController(controller);
    EXPECT_FALSE(track->Initialize(nullptr, nullptr, params)) << "no shot, no hit";
    // The controller gets its shot after the track has received it, and the same track then
    // initialises. So a failed Initialize can be repeated, and the copy is taken there rather than
    // in SetController.
    controller->SetShot(m_Arrow, m_Hit);
    const auto other = New<ShootControllerTrack>();
    other->SetController(controller);
    ASSERT_TRUE(track->Initialize(nullptr, nullptr, params));
    ASSERT_TRUE(other->Initialize(nullptr, nullptr, params));
    ActTrackPlay play;
    track->StateEnter(play, 1, params);
    EXPECT_EQ(Cast<CountingController>(track->Instance())->m_Salvos, 1);
    EXPECT_EQ(Cast<CountingController>(other->Instance())->m_Salvos, 0);
    EXPECT_EQ(controller->m_Salvos, 0) << "the shared asset keeps no count";
}

TEST_F(ShootShapeTest, LaneGapsLeaveTheOtherLanesFiring) {
    const auto lanes = New<ShootControllerRoomLanes>();
    std::vector<ShootControllerRoomLanes::Segment> segments;
    const auto firing = [&] {
        int count = 0;
        for (const auto& segment : segments) count += ShootControllerRoomLanes::CalculateSegmentSize(segment);
        return count;
    };
    for (int round = 0; round < 20; ++round) {
        // A gap is two lanes wide here: one leaves 10 - 2 = 8 lanes firing, three leave 10 - 3 * 2
        // = 4. That holds only if gaps do not overlap. Each call also has to replace the segments
        // of the last, or the counts would add up.
        lanes->FragmentSpawnSegments(segments, 10, 1);
        EXPECT_EQ(firing(), 8);
        lanes->FragmentSpawnSegments(segments, 10, 3);
        EXPECT_EQ(firing(), 4);
        for (const auto& segment : segments) EXPECT_LE(segment.first, segment.second);
    }
    lanes->SetGapSizes(10, 12);
    lanes->FragmentSpawnSegments(segments, 10, 1);
    EXPECT_TRUE(segments.empty());
    EXPECT_THAT(TakeWarnings(), testing::Contains(testing::HasSubstr("Gaps filled every lane")));
}

} // namespace

QUOR_REGISTER(CountingController) {}
