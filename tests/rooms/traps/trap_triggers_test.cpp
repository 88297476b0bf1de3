/*
 * Checks each kind of trap trigger on its own terms: timed, contact, latching contact, delayed
 * with a warning, and a set of triggers. Apart from the timed one, a trigger is given to a real
 * trap, and the test works on the instance that the trap hands back, since the object it
 * configured is a template. Triggers are mostly asked directly through TryTrigger or EvaluateHit,
 * so a result doesn't depend on the trap's own polling. The fixture keeps the traps it made and
 * destroys them before the base fixture is torn down.
 */
#include "rooms/traps/trap_triggers.h"

#include "combat/enemies/movement_state_behaviour.h"
#include "combat/units/combat_unit.h"
#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "fx/effects/fx_manager.h"
#include "support/content.h"
#include "support/trap_test.h"

namespace {

using States = MovementStateBehaviour::MovementStates;
using test::CountingEffect;
using test::ScriptedTrigger;

class TrapTriggerTest : public test::TrapTest {
protected:
    // Configure the trigger before passing it in, and use the returned one afterwards: that is the
    // instance the trap runs.
    template <class T>
    Ref<T> Bound(const Ref<T>& trigger, Vector3 position = {}) {
        const Ref<Trap> trap = MakeTrap(trigger, New<CountingEffect>(), position);
        trap->Initialize();
        m_Traps.push_back(trap);
        return Cast<T>(trap->Trigger());
    }
    /// A looping warning whose particles die a fifth of a second after it is stopped.
    static Ref<engine::SceneObject> Warning() {
        return test::BuildTemplate(R"({ ParticleSystem: { Loop: true, Duration: 1, StartLifetime: 0.2 } })", "Warning");
    }
    void TearDown() override {
        for (const Ref<Trap>& trap : m_Traps) {
            // A trap may already be gone, as when a test destroys it early, and its reference then
            // reads false.
            if (trap) Destroy(trap->GetSceneObject());
        }
        // Lets the destruction happen while the base fixture is still up.
        Step();
        test::TrapTest::TearDown();
    }

    std::vector<Ref<Trap>> m_Traps;
};

TEST_F(TrapTriggerTest, ATimedTriggerFiresAfterItsStartAndThenOnceEachRepeat) {
    struct Case {
        float start;
        float looping;
        // Steps of a quarter second, counted from 1, on which the trigger should be true. With
        // start 2 and repeat 3 that is 8 (2 s), 20 (5 s) and 32 (8 s).
        std::vector<int> trueAtQuarters;
    };
    // A start of 0 fires on the first step, 0.25 s, and the repeats count from there: 1, 13, 25. A
    // negative repeat has no list, as it is checked by count below.
    for (const Case& test : {Case{2, 3, {8, 20, 32}}, Case{0, 3, {1, 13, 25}}, Case{2, -1, {}}}) {
        SCOPED_TRACE(Concat(test.start, " then ", test.looping));
        const Ref<TrapTriggerTimed> trigger = New<TrapTriggerTimed>();
        trigger->SetTimes(test.start, test.looping);
        // No trap is involved here, so the test initialises the trigger itself.
        trigger->OnInitialize();
        std::vector<int> fired;
        for (int quarter = 1; quarter <= 34; ++quarter) {
            Step(1, 0.25f);
            Ref<CombatUnit> by;
            if (trigger->TryTrigger(by)) fired.push_back(quarter);
        }
        if (test.looping > 0) {
            EXPECT_EQ(fired, test.trueAtQuarters);
        } else {
            ASSERT_FALSE(fired.empty());
            EXPECT_EQ(fired.front(), 8);
            // Steps 8 to 34, both included, make 27.
            EXPECT_EQ(fired.size(), 27u) << "true on every update from then on";
        }
    }
}

TEST_F(TrapTriggerTest, AContactTriggerFindsUnitsHostileToItsTeamInTheAllowedStatesOnly) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero({0.5f, 0, 0});
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {-0.5f, 0, 0});
    Step();
    // The state is part of the match, so both units are put into a known one.
    hero->MoveState()->ChangeMovementState(States::Grounded);
    brute->MoveState()->ChangeMovementState(States::Grounded);
    struct Case {
        Team ignores;
        std::vector<States> states;
        std::vector<Ref<CombatUnit>> found;
    };
    for (const Case& test :
         {Case{Team::TeamB, {}, {}}, Case{Team::TeamB, {States::Flying}, {}},
          Case{Team::TeamB, {States::Grounded}, {hero}}, Case{Team::TeamA, {States::Grounded}, {brute}},
          Case{Team::None, {States::Grounded}, {hero, brute}}}) {
        SCOPED_TRACE(Concat(engine::EnumName(test.ignores), " ", test.states.size()));
        const Ref<TrapTriggerContact> contact = New<TrapTriggerContact>();
        contact->SetContact(1, test.ignores, test.states);
        const Ref<TrapTriggerContact> bound = Bound(contact);
        const Ref<CombatUnit> found = bound->EvaluateHit();
        if (test.found.empty()) {
            EXPECT_FALSE(found);
        } else {
            // With Team::None either unit is a right answer, so the order of the search isn't
            // fixed here.
            EXPECT_THAT(test.found, testing::Contains(found));
        }
    }
}

TEST_F(TrapTriggerTest, ALatchingContactStaysTrueWithItsUnitAfterItLeaves) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero({0.5f, 0, 0});
    Step();
    hero->MoveState()->ChangeMovementState(States::Grounded);
    const Ref<TrapTriggerContactSingle> single = New<TrapTriggerContactSingle>();
    single->SetContact(1, Team::TeamB, {States::Grounded});
    const Ref<TrapTriggerContactSingle> bound = Bound(single);
    Ref<CombatUnit> by;
    Step();
    EXPECT_TRUE(bound->TryTrigger(by));
    EXPECT_EQ(by, hero);
    // Well out of contact, and stepped, so a fresh search would find nobody.
    hero->GetTransform()->SetPosition({8, 0, 0});
    Step();
    by = nullptr;
    EXPECT_TRUE(bound->TryTrigger(by));
    // The variable was cleared before the call, so the hero in it comes from what the trigger
    // remembered.
    EXPECT_EQ(by, hero);
}

TEST_F(TrapTriggerTest, TheDelayedTriggersWarningEndsWhenItFiresAndWithItsTrap) {
    for (const bool destroyEarly : {false, true}) {
        SCOPED_TRACE(destroyEarly);
        const Ref<TrapTriggerTimedSingle> single = New<TrapTriggerTimedSingle>();
        single->SetDelay(1);
        // Must be set before Bound, because the warning is already showing when the trap has been
        // initialised.
        test::SetField(*single, "m_FXPrefab", Warning());
        const Ref<TrapTriggerTimedSingle> bound = Bound(single);
        // Kept by the test so that it can still be checked after the trap is destroyed.
        const Ref<Core::FXInstance> first = bound->Warning();
        ASSERT_TRUE(first && first->IsActive());
        Room(RoomStates::Active);
        if (destroyEarly) {
            Destroy(bound->GetTrap()->GetSceneObject());
            Step();
        } else {
            // A little over the delay of 1 s, so the trigger has come true.
            StepFor(1.1f);
            EXPECT_TRUE(bound->GetTrap()->Triggered()) << "true from the end of the delay";
        }
        // The warning's particles live 0.2 s after the stop, so half a second is enough for it to
        // end in both cases.
        StepFor(0.5f);
        EXPECT_FALSE(first->IsActive()) << "the first warning is given back to its pool";
    }
}

TEST_F(TrapTriggerTest, ASetStopsAtItsFirstTrueEntryWithoutAdvancingTheRest) {
    const Ref<TrapTriggerSet> set = New<TrapTriggerSet>();
    const Ref<ScriptedTrigger> first = New<ScriptedTrigger>();
    first->On = true;
    set->triggers = {first, New<ScriptedTrigger>()};
    const Ref<TrapTriggerSet> bound = Bound(set);
    Ref<CombatUnit> by;
    EXPECT_TRUE(bound->TryTrigger(by));
    EXPECT_EQ(Cast<ScriptedTrigger>(bound->triggers[0])->Polls, 1);
    // The second entry would show a poll if the set asked all its entries. No frames are stepped,
    // so the counts come from the single call above.
    EXPECT_EQ(Cast<ScriptedTrigger>(bound->triggers[1])->Polls, 0);
    EXPECT_NE(bound->triggers[0], first) << "the set works on copies";
}

} // namespace
