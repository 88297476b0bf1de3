/*
 * Checks the life of a trap from its creation to its removal by counting what its effect is told
 * to do. The fixture's trigger and effect are templates; initialising a trap gives it its own
 * effect copy, so counters are read through the trap and not from the fields. A trap polls its
 * trigger once the room is Active, so a test sets the room state and then steps frames. Objects
 * are destroyed with the following step, which is why a step separates Destroy from the checks on
 * what is gone.
 */
#include "rooms/traps/trap.h"

#include "combat/units/combat_unit.h"
#include "engine/scene/scene_object.h"
#include "rooms/traps/trap_effects.h"
#include "rooms/traps/trap_triggers.h"
#include "support/near.h"
#include "support/trap_test.h"

namespace {

using test::CountingEffect;
using test::ScriptedTrigger;

class TrapBaseTest : public test::TrapTest {
protected:
    void SetUp() override {
        test::TrapTest::SetUp();
        m_Trigger = New<ScriptedTrigger>();
        m_Effect = New<CountingEffect>();
    }
    Ref<Trap> Make() {
        // MakeTrap alone leaves the trap without its effect copy. Tests that need other settings
        // first build the trap by hand.
        const Ref<Trap> trap = MakeTrap(m_Trigger, m_Effect);
        trap->Initialize();
        return trap;
    }
    Ref<ScriptedTrigger> TriggerOf(const Ref<Trap>& trap) const { return Cast<ScriptedTrigger>(trap->Trigger()); }

    Ref<ScriptedTrigger> m_Trigger;
    Ref<CountingEffect> m_Effect;
};

TEST_F(TrapBaseTest, WaitsForTheRoomToBeActiveAndThenRunsItsEffectWhileTriggered) {
    const Ref<Trap> trap = Make();
    const auto effect = EffectOf<CountingEffect>(trap);
    ASSERT_NE(effect, m_Effect) << "a private copy";
    EXPECT_EQ(effect->Initialized, 1);
    // Switched on before the room is Active, so that the zero polls below are due to the room
    // state and not to an idle trigger.
    TriggerOf(trap)->On = true;
    Room(RoomStates::Pre);
    Step(3);
    EXPECT_EQ(TriggerOf(trap)->Polls, 0) << "nothing before Active";
    Room(RoomStates::Active);
    Step(3);
    EXPECT_EQ(effect->Starts, 1);
    // Three steps give one start and three updates, so the step that starts the effect also
    // updates it.
    EXPECT_EQ(effect->Updates, 3);
    EXPECT_GE(effect->Frames, 3) << "the effect's own frame runs once registered";
    TriggerOf(trap)->On = false;
    Step(3);
    EXPECT_EQ(effect->Stops, 1);
    // Still 3 after three more steps: the step that stops the effect doesn't update it.
    EXPECT_EQ(effect->Updates, 3);
}

TEST_F(TrapBaseTest, AFinishedEffectRemovesATrapThatDoesNotPersistAndIsRestartedOnOneThatDoes) {
    // Set on the template before either trap is made, so both copies carry it.
    m_Effect->Finishes = true;
    for (const bool persists : {false, true}) {
        SCOPED_TRACE(persists);
        const Ref<engine::SceneObject> object = engine::SceneObject::Create("Trap");
        // The object stays inactive until the templates are set, because Awake reports a trap
        // whose trigger or effect is null.
        object->SetActive(false);
        const Ref<Trap> trap = object->AddComponent<Trap>();
        trap->SetTemplates(m_Trigger, m_Effect);
        trap->SetPersistsAfterTrigger(persists);
        object->SetActive(true);
        trap->Initialize();
        TriggerOf(trap)->On = true;
        Room(RoomStates::Active);
        // Fetched before stepping, as the trap that doesn't persist is gone afterwards.
        const auto effect = EffectOf<CountingEffect>(trap);
        Step(3);
        EXPECT_EQ(static_cast<bool>(object), persists);
        EXPECT_EQ(effect->Starts, 1);
        EXPECT_EQ(effect->Stops, persists ? 3 : 1) << "updated and stopped again on every update";
        Destroy(object);
        Step();
    }
}

TEST_F(TrapBaseTest, ALifetimeTerminatesTheEffectAndRemovesTheTrapAfterItsDespawnTime) {
    const Ref<engine::SceneObject> object = engine::SceneObject::Create("Trap");
    object->SetActive(false);
    const Ref<Trap> trap = object->AddComponent<Trap>();
    trap->SetTemplates(m_Trigger, m_Effect);
    trap->SetLifeTime(5);
    object->SetActive(true);
    trap->Initialize();
    EXPECT_EQ(trap->TimeTillExpiry(), -1);
    Room(RoomStates::Active);
    const auto effect = EffectOf<CountingEffect>(trap);
    // 49 steps of 0.1 s make 4.9 s, just short of the lifetime of 5; the two steps after them
    // reach 5.1 s.
    Step(49, 0.1f);
    EXPECT_EQ(effect->Terminated, 0);
    Step(2, 0.1f);
    EXPECT_EQ(effect->Terminated, 1);
    // The expiry may already have run for a step or two, so the tolerance is slightly more than
    // one step of 0.1 s.
    EXPECT_NEAR(trap->TimeTillExpiry(), 0.9f, 0.11f);
    EXPECT_EQ(effect->Starts, 0);
    Step(10, 0.1f);
    EXPECT_FALSE(object) << "removed once the expiry ran out";
    EXPECT_EQ(effect->Starts, 1) << "the expiry counts as a trigger on its last update";
    EXPECT_EQ(effect->Updates, 1);
}

TEST_F(TrapBaseTest, AForcedTriggerKeepsTheEffectRunning) {
    const Ref<Trap> trap = Make();
    Room(RoomStates::Active);
    trap->ForceTrigger();
    Step(4);
    // The scripted trigger stays off, so four updates in four steps show that the first update
    // doesn't use up the force.
    EXPECT_EQ(EffectOf<CountingEffect>(trap)->Updates, 4);
    EXPECT_EQ(EffectOf<CountingEffect>(trap)->Stops, 0);
}

TEST_F(TrapBaseTest, ATemplateWithoutTriggerOrEffectIsRefused) {
    // The flag tells which template is present: false leaves out the trigger, true leaves out the
    // effect.
    for (const bool trigger : {false, true}) {
        const Ref<Trap> trap =
            MakeTrap(trigger ? Ref<TrapTrigger>(m_Trigger) : nullptr, trigger ? nullptr : Ref<SOTrapEffect>(m_Effect));
        // Taken before Initialize, so the error belongs to making the trap.
        const std::vector<std::string> errors = TakeErrors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0],
                    testing::HasSubstr(trigger ? "Trap.Awake() Effect is null" : "Trap.Awake() Trigger is null"));
        trap->Initialize();
        EXPECT_FALSE(trap->Effect());
        Step();
        EXPECT_FALSE(trap->GetSceneObject());
    }
}

TEST_F(TrapBaseTest, ASecondInitialisationIsIgnoredAndLeaksNothing) {
    const Ref<Trap> trap = Make();
    // Held from before the second call: a call that built new copies would show as a different
    // effect or stats object.
    const Ref<SOTrapEffect> effect = trap->Effect();
    const Ref<AppliedStats> stats = trap->Stats();
    trap->Initialize();
    EXPECT_EQ(trap->Effect(), effect);
    EXPECT_EQ(trap->Stats(), stats);
    EXPECT_THAT(TakeWarnings(), testing::Contains(testing::HasSubstr("initialised once")));
    Destroy(trap->GetSceneObject());
    Step();
    EXPECT_FALSE(effect) << "the copy goes with the trap";
}

TEST_F(TrapBaseTest, ATrapLaidInAnActiveRoomMovesItsHitBoxAndTakesItsOwnersTeamAndStats) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero({5, 0, 5});
    const Ref<TrapEffectMovingHitbox> moving = New<TrapEffectMovingHitbox>();
    moving->SetHit(New<CircleHitBox>(), Damage());
    moving->SetMovement(1, 3, TrapEffectMovingHitbox::MovingHitboxMovementType::Loop);
    m_Trigger->On = true;
    const Ref<Trap> trap = MakeTrap(m_Trigger, moving);
    // Registered before its effect copy exists, as a trap copied in a running room is when it is enabled.
    Room(RoomStates::Active);
    // Takes the place of Initialize here and also sets the owner, the team and a copy of the
    // owner's stats.
    trap->InitializeFromUnit(*hero, Quaternion());
    EXPECT_EQ(trap->GetTeam(), hero->GetTeam());
    EXPECT_EQ(trap->Owner(), hero);
    EXPECT_NE(trap->Stats(), hero->Stats()) << "a copy";
    EXPECT_EQ(trap->GetHitContext().GiverStats()->GetFloat(CoreUnitStat::Damage), 10);
    // Thirty steps are half a second, so the tolerance of 0.05 allows for three frames.
    Step(30);
    const auto effect = EffectOf<TrapEffectMovingHitbox>(trap);
    EXPECT_NEAR(effect->HitboxParent()->Position().z, 0.5f, 0.05f) << "half a second at speed 1";
    Destroy(trap->GetSceneObject());
}

} // namespace
