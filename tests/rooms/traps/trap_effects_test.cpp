/*
 * Checks what a trap's effects do over time once triggered: spikes, sliding, animated and delayed
 * hit boxes, and turrets. Run makes a trap from the shared trigger, which is on from the start,
 * initialises it, sets the room to Active and returns the running effect for the test to sample.
 * Time passes by Step and StepFor, and results are read from the effect's state, the count of hits
 * or the shots that a recorder on the hero has written down. TearDown destroys the traps that are
 * still there.
 */
#include "rooms/traps/trap_effects.h"

#include "combat/enemies/movement_state_behaviour.h"
#include "combat/units/combat_unit.h"
#include "engine/base/format.h"
#include "engine/base/random.h"
#include "engine/scene/scene_object.h"
#include "fx/models/object_locators.h"
#include "rooms/traps/trap_effects_shoot.h"
#include "support/content.h"
#include "support/near.h"
#include "support/projectile_parts.h"
#include "support/trap_test.h"

namespace {

using Movement = TrapEffectMovingHitbox::MovingHitboxMovementType;
using States = MovementStateBehaviour::MovementStates;
using test::ScriptedTrigger;

class TrapEffectTest : public test::TrapTest {
protected:
    void SetUp() override {
        test::TrapTest::SetUp();
        m_Trigger = New<ScriptedTrigger>();
        m_Trigger->On = true;
        // The list is static, so entries from an earlier test would otherwise still be in it.
        test::ArenaHealthEffect::Applied.clear();
    }
    void TearDown() override {
        for (const Ref<Trap>& trap : m_Traps) {
            if (trap) Destroy(trap->GetSceneObject());
        }
        Step();
        test::TrapTest::TearDown();
    }
    /// A running trap of the effect, laid by `owner` when there is one.
    template <class T>
    Ref<T> Run(const Ref<T>& effect, const Ref<CombatUnit>& owner = nullptr, Vector3 position = {}) {
        // The result is the effect that the trap holds; checks on the one passed in would look at
        // its template.
        const Ref<Trap> trap = MakeTrap(m_Trigger, effect, position);
        if (owner) {
            trap->InitializeFromUnit(*owner, Quaternion());
        } else {
            trap->Initialize();
        }
        Room(RoomStates::Active);
        m_Traps.push_back(trap);
        return EffectOf<T>(trap);
    }
    static Ref<CircleHitBox> Circle(float radius) {
        const Ref<CircleHitBox> circle = New<CircleHitBox>();
        circle->SetRadius(radius);
        // The box is limited to grounded units, which is why the tests put the hero into Grounded
        // before they wait for a hit.
        circle->AddAllowedState(States::Grounded);
        return circle;
    }
    // Works on the trigger held by the trap. m_Trigger must stay on, since later cases of the same
    // test build their traps from it.
    void SetTriggered(const Ref<Trap>& trap, bool on) { Cast<ScriptedTrigger>(trap->Trigger())->On = on; }

    Ref<ScriptedTrigger> m_Trigger;
    std::vector<Ref<Trap>> m_Traps;
};

TEST_F(TrapEffectTest, SpikesFollowTheTriggerOrRiseAndFallOnTheirOwnTime) {
    struct Case {
        // Seconds spent down and then up in turn while triggered; zero or less makes the spikes
        // just follow the trigger.
        float riseTime;
        /// Up or down at a quarter past each half second while triggered for 5 s, then for 1 s untriggered.
        std::string upAtHalves;
    };
    // A rise time of 0 counts as negative. A positive one leaves the spikes where they were when the trigger stops.
    for (const Case& test : {Case{-1, "111111111100"}, Case{0, "111111111100"}, Case{2, "000011110000"}}) {
        SCOPED_TRACE(test.riseTime);
        const Ref<TrapEffectSpikes> spikes = New<TrapEffectSpikes>();
        spikes->SetHit(Circle(1), Damage());
        spikes->SetRiseTime(test.riseTime);
        const Ref<TrapEffectSpikes> running = Run(spikes);
        std::string seen;
        // The quarter second keeps the samples off the instants of change. With a rise time of 2,
        // samples 0 to 3 (0.25 to 1.75 s) are down, 4 to 7 (2.25 to 3.75 s) are up, and 8 and 9
        // are down again.
        StepFor(0.25f);
        for (int half = 0; half < 12; ++half) {
            if (half == 10) SetTriggered(running->GetTrap(), false);
            if (half > 0) StepFor(0.5f);
            seen += running->Extended() ? '1' : '0';
        }
        EXPECT_EQ(seen, test.upAtHalves);
    }
}

TEST_F(TrapEffectTest, SpikesHitOnlyWhileUp) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero({0.5f, 0, 0});
    Step();
    hero->MoveState()->ChangeMovementState(States::Grounded);
    const Ref<TrapEffectSpikes> spikes = New<TrapEffectSpikes>();
    const Ref<CircleHitBox> circle = Circle(1);
    // Longer than the test runs, so that one rise can give no more than one hit.
    circle->SetHitCooldown(10);
    spikes->SetHit(circle, Damage());
    spikes->SetRiseTime(2);
    const Ref<TrapEffectSpikes> running = Run(spikes);
    StepFor(1.9f);
    EXPECT_EQ(Hits(), 0u);
    StepFor(0.3f);
    EXPECT_EQ(Hits(), 1u) << "the hero takes the sting once the spikes are up";
}

TEST_F(TrapEffectTest, AMovingHitBoxSlidesBackAndForthLoopsOrStops) {
    struct Case {
        Movement onEnd;
        /// z of the hit box at each half past a second, with distance 2 and speed 1.
        std::vector<float> z;
    };
    // After 2.5 s the box has run 0.5 past its distance of 2: PingPong has turned back to 1.5,
    // Loop has started again and stands at 0.5, and HoldPosition stays at 2. StopEffect has ended
    // by then, so it gives just two samples.
    for (const Case& test :
         {Case{Movement::PingPong, {0.5f, 1.5f, 1.5f, 0.5f, 0.5f}},
          Case{Movement::Loop, {0.5f, 1.5f, 0.5f, 1.5f, 0.5f}}, Case{Movement::HoldPosition, {0.5f, 1.5f, 2, 2, 2}},
          Case{Movement::StopEffect, {0.5f, 1.5f}}}) {
        SCOPED_TRACE(engine::EnumName(test.onEnd));
        const Ref<TrapEffectMovingHitbox> moving = New<TrapEffectMovingHitbox>();
        moving->SetHit(Circle(0.5f), Damage());
        moving->SetMovement(1, 2, test.onEnd);
        const Ref<Trap> trap = MakeTrap(m_Trigger, moving);
        // Lets the end of the effect take the trap away, which the StopEffect case counts on.
        trap->SetPersistsAfterTrigger(false);
        trap->Initialize();
        Room(RoomStates::Active);
        m_Traps.push_back(trap);
        const auto running = EffectOf<TrapEffectMovingHitbox>(trap);
        std::vector<float> z;
        StepFor(0.5f);
        // The reference to the trap turns false once it is destroyed, so it is asked before
        // waiting and again before the hit box is read.
        for (int second = 0; second < 5 && trap; ++second) {
            if (second > 0) StepFor(1);
            if (trap) z.push_back(running->HitboxParent()->Position().z);
        }
        ASSERT_EQ(z.size(), test.z.size()) << "a finished effect removes its trap";
        for (size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(z[i], test.z[i], 0.05f) << "sample " << i;
    }
}

TEST_F(TrapEffectTest, AMovingHitBoxStartsAtItsPhaseOffset) {
    const Ref<TrapEffectMovingHitbox> moving = New<TrapEffectMovingHitbox>();
    moving->SetHit(Circle(0.5f), Damage());
    moving->SetMovement(1.5f, 3, Movement::Loop);
    const Ref<Trap> trap = MakeTrap(m_Trigger, moving);
    // The offset is a share of the whole pass, not a time in seconds: a pass takes 3 / 1.5 = 2 s,
    // half of it is 1 s, and 1 s at a speed of 1.5 puts the box at 1.5.
    trap->InitValues(SODefinableValues({SODefinableValue("StartTime", 0.5f)}));
    trap->Initialize();
    Room(RoomStates::Active);
    m_Traps.push_back(trap);
    Step();
    EXPECT_NEAR(EffectOf<TrapEffectMovingHitbox>(trap)->HitboxParent()->Position().z, 1.5f, 0.05f)
        << "half of its 2 seconds gone";
}

TEST_F(TrapEffectTest, ATurretFiresAfterItsLoadAndShootDelays) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero({0, 0, -5});
    const auto recorder = Cast<test::ShotRecorder>(hero->AddSharedComponent(TypeOf<test::ShotRecorder>()));
    test::ProjectileParts parts;
    struct Case {
        float load;
        float shoot;
        float volleyAt;
    };
    // A negative delay counts as none; the two others add up, so 0.5 and 0.5 fire at 1 s.
    for (const Case& test : {Case{-1, -1, 0}, Case{0.5f, -1, 0.5f}, Case{0.5f, 0.5f, 1}}) {
        SCOPED_TRACE(Concat(test.load, " and ", test.shoot));
        recorder->m_Flights.clear();
        const auto turret = test::BuildObject(R"({ /MuzzleA: {}, /MuzzleB: {} })");
        turret->SetActive(false);
        const Ref<Trap> trap = turret->AddComponent<Trap>();
        const Ref<TrapEffectShoot> shoot = New<TrapEffectShoot>();
        // The object has no child called Missing: that muzzle is passed over and the two others
        // still fire.
        shoot->SetShot(parts.Arrow(), Damage(), {"MuzzleA", "Missing", "MuzzleB"});
        shoot->SetDelays(test.load, test.shoot);
        shoot->SetTiming(0, 10);
        trap->SetTemplates(m_Trigger, shoot);
        turret->SetActive(true);
        trap->InitializeFromUnit(*hero, Quaternion());
        m_Traps.push_back(trap);
        Room(RoomStates::Active);
        float volleyAt = -1;
        for (float time = 0; time < 2 && volleyAt < 0; time += FrameSeconds) {
            Step();
            if (!recorder->m_Flights.empty()) volleyAt = time;
        }
        EXPECT_NEAR(volleyAt, test.volleyAt, 2.5f * FrameSeconds);
        EXPECT_EQ(recorder->m_Flights.size(), 2u) << "one shot a muzzle found";
        Destroy(turret);
        Step();
    }
}

TEST_F(TrapEffectTest, ATimedEffectReportsHowFarItsStartDelayHasRun) {
    const Ref<TrapEffectAnimatedHitbox> animated = New<TrapEffectAnimatedHitbox>();
    animated->SetTiming(1, 1);
    test::SetField(*animated, "m_HitBox", Ref<HitBox>(Circle(1)));
    const Ref<TrapEffectAnimatedHitbox> running = Run(animated);
    Step();
    EXPECT_NEAR(running->StartPercent(), 0.0f, 0.02f) << "the update that starts it";
    StepFor(0.5f);
    EXPECT_NEAR(running->StartPercent(), 0.5f, 0.02f);
    StepFor(0.6f);
    // By now 1.1 s have gone by, beyond the delay of 1 s, and the value is held at exactly 1.
    EXPECT_EQ(running->StartPercent(), 1);
}

TEST_F(TrapEffectTest, AnAnimatedHitBoxHitsOnceAnApplicationAtItsHitFrame) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero({0.5f, 0, 0});
    Step();
    hero->MoveState()->ChangeMovementState(States::Grounded);
    const Ref<TrapEffectAnimatedHitbox> animated = New<TrapEffectAnimatedHitbox>();
    test::SetField(*animated, "m_HitBox", Ref<HitBox>(Circle(1)));
    test::SetField(*animated, "m_Hit", Damage());
    const Ref<TrapEffectAnimatedHitbox> running = Run(animated);
    // The first application comes on the trap's first update, one frame in.
    std::vector<float> hitTimes;
    // The window closes after the third application, at 2 s, but before its hit at 2.5 s, hence
    // two hits.
    for (int frame = 1; frame <= 132; ++frame) {
        const size_t before = Hits();
        Step();
        if (Hits() > before) hitTimes.push_back(static_cast<float>(frame - 1) * FrameSeconds);
    }
    ASSERT_EQ(hitTimes.size(), 2u) << "applied at 0, 1 and 2 s, each hitting half a second on";
    EXPECT_NEAR(hitTimes[0], 0.5f, 1.5f * FrameSeconds);
    EXPECT_NEAR(hitTimes[1], 1.5f, 1.5f * FrameSeconds);
}

TEST_F(TrapEffectTest, AFireballLandsWhereItsTrapStoodWhenTriggered) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero({0.5f, 0, 0});
    Step();
    hero->MoveState()->ChangeMovementState(States::Grounded);
    const Ref<TrapEffectFireball> fireball = New<TrapEffectFireball>();
    fireball->SetHit(Circle(1), Damage());
    const Ref<Trap> trap = MakeTrap(m_Trigger, fireball);
    trap->SetPersistsAfterTrigger(false);
    trap->Initialize();
    Room(RoomStates::Active);
    Step();
    // Moved away after the trigger: the hero at x = 0.5 is within the radius of 1 around the old
    // spot and far outside it around (6, 0, 6), so a hit proves that the place was fixed earlier.
    trap->GetTransform()->SetPosition({6, 0, 6});
    StepFor(0.9f);
    EXPECT_EQ(Hits(), 0u);
    StepFor(0.2f);
    EXPECT_EQ(Hits(), 1u) << "a second after the trigger, at the old spot";
    EXPECT_FALSE(trap) << "and the trap goes with it";
}

TEST_F(TrapEffectTest, ARandomTurretAimsAtAUnitOfItsTeamOrElseAnywhere) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero({0, 0, 0});
    const auto recorder = Cast<test::ShotRecorder>(hero->AddSharedComponent(TypeOf<test::ShotRecorder>()));
    test::ProjectileParts parts;
    // A fixed seed makes the random turn of the second case the same on each run.
    engine::Random::InitState(7);
    for (const Team team : {Team::TeamA, Team::None}) {
        SCOPED_TRACE(engine::EnumName(team));
        recorder->m_Flights.clear();
        recorder->m_Directions.clear();
        const Ref<TrapEffectShootRandom> random = New<TrapEffectShootRandom>();
        random->SetShot(parts.Arrow(), Damage(), New<WorldObjLocator>(), team);
        random->SetTiming(0, 10);
        const Ref<TrapEffectShootRandom> running = Run(random, hero, {4, 0, 3});
        Step();
        ASSERT_EQ(recorder->m_Directions.size(), 1u);
        // Both directions have length 1, so a dot product of 1 means that they are the same; the
        // line to the hero's centre starts at the trap's place, (4, 0, 3).
        const Vector3 aim = engine::Normalized(recorder->m_Directions[0]);
        const Vector3 atHero = engine::Normalized(hero->GetCenter() - Vector3(4, 0, 3));
        if (team == Team::TeamA) {
            EXPECT_NEAR(engine::Dot(aim, atHero), 1, 1e-3f) << "at the hero's centre";
        } else {
            EXPECT_NEAR(aim.y, 0, 1e-4f) << "a turn of the locator's forward about world up";
        }
    }
}

} // namespace
