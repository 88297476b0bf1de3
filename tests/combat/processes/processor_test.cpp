/*
 * Exercises the processor that owns a unit's active and passive processes: which request wins,
 * when a running one is refreshed or replaced, and what ends it. Three small process types count
 * their own callbacks, and the tests read those counters to tell a refresh from a restart or a
 * stop. A test builds an asset, lets the processor make a clone of it by pushing or adding, and
 * then steps the arena, since a request shows its effect after a step. Assertions look at the
 * returned clone, not at the asset.
 */
#include <gmock/gmock.h>

#include "combat/processes/base_process.h"
#include "combat/processes/processor.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_hooks.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "support/combat_arena.h"
#include "support/content.h"

namespace {

/// An action that holds its unit for a number of frames, at a priority of its own.
class TestAction : public ActiveProcess {
    QUOR_TYPE(TestAction);

public:
    LockPriority ProcessPriority() const override { return m_Kind; }
    bool IsHostile() const override { return true; }
    // Separates clones that the processor may pick by itself from those that wait for a request;
    // the selection tests switch it on through Allowed.
    bool AllowedByDefault() const override { return m_StartsByItself; }
    bool CanActivate() override { return true; }
    bool CanSwitchActive() override { return m_Switchable; }

    LockPriority m_Kind = LockPriority::ProcActiveStun;
    int m_Frames = 3;
    bool m_StartsByItself = false;
    bool m_Switchable = false;
    /// Takes a refresh from any clone of its kind, not only from itself.
    bool m_Refreshes = false;
    int Started = 0;
    int Stopped = 0;
    int Refreshed = 0;

protected:
    void OnActivate() override { ++Started; }
    // Counts down before it compares, so a value of 3 gives true, true and then false on the third
    // update. A value of 1 or less gives false at once.
    bool OnUpdateActive() override { return --m_Frames > 0; }
    void OnDeactivate() override { ++Stopped; }
    // The running clone is asked and the requested one is the argument. With the flag off it
    // accepts just itself, so another clone of the same kind is turned down.
    bool CanRefresh(BaseProcess& process) override { return m_Refreshes || &process == this; }
    void OnRefresh(BaseProcess&) override { ++Refreshed; }
};

/// Damage over time that stacks when its giver pushes it again.
class TestBurn : public PassiveProcess {
    QUOR_TYPE(TestBurn);

public:
    bool IsHostile() const override { return true; }
    bool AllowedByDefault() const override { return false; }

    int Stacks = 0;
    int Stopped = 0;

protected:
    // Assigns instead of adding, so a clone that is started again counts from 1. It has to run
    // before the refreshes of that start, or their stacks would be overwritten.
    void OnActivate() override { Stacks = 1; }
    void OnDeactivate() override { ++Stopped; }
    // A giver's repeated push leads back to the clone it already has, so comparing identity is
    // enough to let that push stack.
    bool CanRefresh(BaseProcess& process) override { return &process == this; }
    void OnRefresh(BaseProcess&) override { ++Stacks; }
};

/// Counts the hits that its unit takes while it runs.
class TestWard : public PassiveProcess, public IHitReciever {
    QUOR_TYPE(TestWard);

public:
    bool IsHostile() const override { return false; }
    bool AllowedByDefault() const override { return false; }
    void OnHit(HitInstance&) override { ++Hits; }

    int Hits = 0;
};

} // namespace

QUOR_REGISTER(TestWard) {}
QUOR_REGISTER(TestAction) {
    // These are the settings that a test puts on an asset; the counters stay out because they
    // tally what happens to one clone.
    QUOR_FIELDS(m_Kind, m_Frames, m_StartsByItself, m_Switchable, m_Refreshes);
}
QUOR_REGISTER(TestBurn) {}

namespace {

class ProcessorTest : public test::CombatArenaTest {
protected:
    void SetUp() override {
        m_Hero = m_Arena.SpawnHero({1, 0, 1});
        m_Brute = m_Arena.SpawnMob("Brute", {4, 0, 1});
        // A second mob of the same kind as m_Brute, so that tests can show that givers are told
        // apart by unit and not by kind.
        m_Other = m_Arena.SpawnMob("Brute", {5, 0, 3});
        Step();
    }
    // Builds an asset, not a clone. The default of 30 frames outlasts the few steps that a test
    // takes, so an action that stops early was displaced and did not run out.
    static Ref<TestAction> Action(LockPriority kind, int frames = 30) {
        const Ref<TestAction> action = New<TestAction>();
        // The name carries the number of the priority, so two assets of one priority share a name:
        // a stun is "Action13", which the condition test relies on.
        action->SetName(Concat("Action", static_cast<int>(kind)));
        action->m_Kind = kind;
        action->m_Frames = frames;
        return action;
    }
    /// A clone that the processor starts by itself, as the unit's own list would hold it.
    Ref<TestAction> Allowed(CombatUnit& unit, LockPriority kind, bool switchable = false) {
        const Ref<TestAction> action = Action(kind);
        // Both flags are set before AddProcess, so the clone made from this asset has them from
        // its first step in the processor.
        action->m_StartsByItself = true;
        action->m_Switchable = switchable;
        return Cast<TestAction>(Of(unit).AddProcess(HitContext(unit), action));
    }
    Processor& Of(CombatUnit& unit) { return *unit.Processor(); }

    Ref<CombatUnit> m_Hero;
    Ref<CombatUnit> m_Brute;
    Ref<CombatUnit> m_Other;
};

TEST_F(ProcessorTest, AHigherRequestReplacesTheRunningActionAndALowerOneIsRefused) {
    Processor& processor = Of(*m_Brute);
    // The result is the clone that was taken, or null when the request is refused, which is how
    // the later stun is checked.
    const auto stun = Cast<TestAction>(processor.PushProcess(Action(LockPriority::ProcActiveStun)));
    ASSERT_TRUE(stun);
    Step();
    EXPECT_EQ(processor.CurrentActive(), stun);

    const auto teleport = Cast<TestAction>(processor.PushProcess(Action(LockPriority::ProcActiveTeleport)));
    ASSERT_TRUE(teleport) << "a teleport is taken while a stun runs";
    Step();
    EXPECT_EQ(processor.CurrentActive(), teleport);
    EXPECT_EQ(stun->Stopped, 1);

    EXPECT_FALSE(processor.PushProcess(Action(LockPriority::ProcActiveStun))) << "a stun under a teleport is refused";
    // The clone would accept a refresh from itself, yet the request fails: priority is weighed
    // first, and an equal one does not pass.
    EXPECT_FALSE(processor.RequestProcess(teleport)) << "nor is an equal priority";
}

TEST_F(ProcessorTest, OfAllowedActivesTheFirstOfTheHighestStartsAndOnlyASwitchableOneGivesWay) {
    Processor& processor = Of(*m_Brute);
    const Ref<TestAction> first = Allowed(*m_Brute, LockPriority::ProcActiveStun);
    const Ref<TestAction> second = Allowed(*m_Brute, LockPriority::ProcActiveStun);
    // Several steps, so that the later clone gets repeated chances to take over and is seen not
    // to.
    Step(3);
    EXPECT_EQ(processor.CurrentActive(), first)
        << "equal priorities: the earlier one, and the later never displaces it";
    EXPECT_EQ(second->Started, 0);

    const Ref<TestAction> teleport = Allowed(*m_Brute, LockPriority::ProcActiveTeleport);
    Step(3);
    EXPECT_EQ(processor.CurrentActive(), first) << "a running action that cannot be switched runs on";
    // The same clone that was passed over a moment ago is now taken: an explicit request needs
    // just the higher priority, while starting by itself also needs the running action to be
    // switchable.
    ASSERT_TRUE(processor.RequestProcess(teleport)) << "a request of higher priority is taken";
    Step();
    EXPECT_EQ(processor.CurrentActive(), teleport);
    EXPECT_EQ(first->Stopped, 1);

    // Uses the second mob, whose processor holds none of the clones above, so nothing but the
    // switchable flag differs from the first half.
    const Ref<TestAction> switchable = Allowed(*m_Other, LockPriority::ProcActiveStun, true);
    Step(2);
    ASSERT_EQ(Of(*m_Other).CurrentActive(), switchable);
    const Ref<TestAction> over = Allowed(*m_Other, LockPriority::ProcActiveTeleport);
    Step(2);
    EXPECT_EQ(Of(*m_Other).CurrentActive(), over) << "a switchable action gives way to a higher allowed one";
    EXPECT_EQ(switchable->Stopped, 1);
}

TEST_F(ProcessorTest, ARequestOfTheRunningKindRefreshesItWhenItAcceptsAndRestartsOtherwise) {
    Processor& processor = Of(*m_Brute);
    const Ref<TestAction> running = Cast<TestAction>(processor.PushProcess(Action(LockPriority::ProcActiveStun)));
    Step();
    ASSERT_EQ(processor.CurrentActive(), running);
    // Set on the running clone alone. The clones pushed below keep the flag off, so a refresh
    // proves that the running one decides.
    running->m_Refreshes = true;

    const auto stronger = [&] {
        // Each call makes a new asset and so a clone other than the running one. The teleport
        // priority is needed because a second stun would be refused as an equal before any refresh
        // was considered.
        return Cast<TestAction>(processor.PushProcess(HitContext(*m_Hero), Action(LockPriority::ProcActiveTeleport)));
    };
    // Same kind, higher priority: taken as a request, but the running clone takes the refresh and keeps running.
    ASSERT_TRUE(stronger());
    Step();
    EXPECT_EQ(processor.CurrentActive(), running);
    EXPECT_EQ(running->Refreshed, 1);
    EXPECT_EQ(running->Started, 1) << "refreshed, not restarted";

    running->m_Refreshes = false;
    // Can be taken again because the refresh left the running action at its stun priority; had it
    // taken over the teleport's, this push would be an equal one and refused.
    const Ref<TestAction> next = stronger();
    ASSERT_TRUE(next);
    Step();
    EXPECT_EQ(processor.CurrentActive(), next) << "one that refuses the refresh gives way to the new clone";
    EXPECT_EQ(running->Stopped, 1);
    EXPECT_EQ(next->Started, 1);
}

TEST_F(ProcessorTest, AProcessConditionPassesForTheParamsOfItsAssetOrAnyCloneOfIt) {
    const Ref<TestAction> stun = Action(LockPriority::ProcActiveStun);
    const Ref<BaseProcess> clone = Of(*m_Brute).AddProcess(HitContext(*m_Brute), stun);
    const auto params = [&](const Ref<BaseProcess>& process) -> Ref<ActParams> {
        // Unit and priority are the same for all params built here, so the process is the one
        // thing that can change a condition's answer.
        return New<ProcessParams>(Cast<ActiveProcess>(process), *m_Brute, LockPriority::ProcActiveStun);
    };
    // The brute has the hero as its target.
    EXPECT_EQ(params(clone)->ToString(), "ProcessActionParams(Brute, Vessa, Action13, ProcActiveStun)");
    EXPECT_THROW(ProcessParams(nullptr, *m_Brute, LockPriority::None), engine::NullReferenceException);

    const Ref<ActiveProcessCondition> process = New<ActiveProcessCondition>();
    const Ref<ActionCondition> action = New<ActionCondition>();
    // Both condition types go through the same checks by way of their base, and both print
    // themselves as "ActiveProcess".
    for (const Ref<ActCondition>& condition : {Cast<ActCondition>(process), Cast<ActCondition>(action)}) {
        EXPECT_FALSE(condition->Evaluate(params(clone))) << "naming none, it never passes";
        EXPECT_EQ(condition->ToString(), "ActiveProcess()");
    }
    // The two types keep their asset in differently named fields, so these cannot be set in the
    // loop.
    test::SetField(*process, "m_Process", Cast<ActiveProcess>(stun));
    test::SetField(*action, "m_Action", Cast<ActiveProcess>(stun));
    for (const Ref<ActCondition>& condition : {Cast<ActCondition>(process), Cast<ActCondition>(action)}) {
        EXPECT_EQ(condition->ToString(), "ActiveProcess(Action13)");
        EXPECT_TRUE(condition->Evaluate(params(clone)));
        EXPECT_TRUE(condition->Evaluate(params(stun)));
        EXPECT_FALSE(condition->Evaluate(params(Action(LockPriority::ProcActiveStun)))) << "another asset of one name";
        // These params are built from the same unit and priority but without a process, so there
        // is nothing to match.
        EXPECT_FALSE(condition->Evaluate(New<IntentionParams>(*m_Brute, LockPriority::ProcActiveStun)));
    }
}

TEST_F(ProcessorTest, EachGiverBurnsOnItsOwnAndASecondPushStacks) {
    Processor& processor = Of(*m_Hero);
    const Ref<TestBurn> burn = New<TestBurn>();
    burn->SetName("Burn");
    const Ref<BaseProcess> first = processor.PushProcess(HitContext(*m_Brute), burn);
    // Pushed before any step, so the stack must survive even when both pushes fall between two
    // steps.
    const Ref<BaseProcess> again = processor.PushProcess(HitContext(*m_Brute), burn);
    const Ref<BaseProcess> other = processor.PushProcess(HitContext(*m_Other), burn);
    Step();
    ASSERT_TRUE(first);
    EXPECT_EQ(again, first) << "one clone for one giver";
    EXPECT_NE(other, first) << "two mobs of one kind each have their own clone";
    // Activation sets 1 and the second push adds 1; the other mob's clone has had its activation
    // alone and stays at 1.
    EXPECT_EQ(Cast<TestBurn>(first)->Stacks, 2);
    EXPECT_EQ(Cast<TestBurn>(other)->Stacks, 1);
    EXPECT_TRUE(first->IsActive() && other->IsActive());
    EXPECT_EQ(processor.GetPassives().size(), 2u);
}

TEST_F(ProcessorTest, ADeadUnitStopsItsProcessesAndReturnsTheirStats) {
    const Ref<TestBurn> burn = New<TestBurn>();
    const auto clone = Cast<TestBurn>(Of(*m_Brute).PushProcess(HitContext(*m_Hero), burn));
    Step();
    ASSERT_TRUE(clone->IsActive());
    Destroy(m_Brute->GetSceneObject());
    // The clone is still held by the test's own reference, so its state can be read after its unit
    // is gone.
    Step(3);
    EXPECT_FALSE(clone->IsActive());
    EXPECT_EQ(clone->Stopped, 1);
    EXPECT_FALSE(clone->Context().GiverStats()) << "the stat copy went back to its pool";
}

TEST_F(ProcessorTest, AnIdentifierOfZeroStillCountsAsInitialised) {
    EXPECT_EQ(ProcessUtil::GenerateID(0x10000, 0), 0);
    // The first argument keeps its low 16 bits and the second fills the high ones: 0x12345 and 3
    // give 0x32345. With 0x10000 and 0 nothing remains, so 0 is a valid identifier.
    EXPECT_EQ(ProcessUtil::GenerateID(0x12345, 3), (3 << 16) | 0x2345);
    // The cast to unsigned makes the shift bring in zeros; on the negative signed value it would
    // bring in ones and never equal 0xFFFF.
    EXPECT_EQ(static_cast<uint32_t>(ProcessUtil::GenerateID(7, -1)) >> 16, 0xFFFFu);

    const Ref<TestAction> action = Action(LockPriority::ProcActiveStun);
    const Ref<TestAction> clone = Cast<TestAction>(engine::Instantiate(Cast<BaseProcess>(action)));
    // Initialised by hand instead of through AddProcess, so that the identifier can be forced to
    // 0. A test for a nonzero identifier would wrongly report this clone as not initialised.
    clone->Initialize(HitContext(*m_Hero), *m_Hero, action, 0);
    EXPECT_TRUE(clone->IsInitialized());
    EXPECT_TRUE(Of(*m_Hero).CanRequestProcess(clone));
}

} // namespace

namespace {

TEST_F(ProcessorTest, ARunningProcessHearsTheHitsOfItsUnit) {
    // Adding does not start it, since it is not allowed by default; the first hit therefore lands
    // while it is idle.
    const auto ward = Cast<TestWard>(Of(*m_Brute).AddProcess(HitContext(*m_Brute), New<TestWard>()));
    test::CombatArena::Hit(*m_Hero, *m_Brute,
                           test::CombatArena::MakeHit("Cut", {test::CombatArena::MakeEffect("Cut", -1)}));
    EXPECT_EQ(ward->Hits, 0) << "an idle clone hears nothing";
    Of(*m_Brute).RequestProcess(ward);
    Step();
    test::CombatArena::Hit(*m_Hero, *m_Brute,
                           test::CombatArena::MakeHit("Cut", {test::CombatArena::MakeEffect("Cut", -1)}));
    // Exactly 1 also shows that the hit taken while idle was not kept and delivered at the start.
    EXPECT_EQ(ward->Hits, 1);
}

} // namespace
