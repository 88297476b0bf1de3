/*
 * Keeps a set of locks by handle, in which the strongest lock still held sets the priority and a
 * kind gets past it only with a higher number. The tests add and remove locks and read the outcome
 * back through Allowed, GetPriority and Count. The last test checks the lookup from kind to number
 * on its own.
 */
#include "combat/stats/priority_ref_count.h"

#include "support/engine_test.h"

using Kind = LockPriority;

using PriorityRefCountTest = EngineTest;

TEST_F(PriorityRefCountTest, AHitLockLetsOnlyTheStrongerKindsThrough) {
    PriorityRefCount locks;
    for (int kind = 0; kind < LockPriorityExtensions::COUNT; ++kind) {
        EXPECT_TRUE(locks.Allowed(static_cast<Kind>(kind))) << kind; // with nothing held, even None passes
    }
    locks.Add(1, Kind::Hit);
    const std::pair<Kind, bool> cases[] = {
        {Kind::None, false},
        {Kind::AutoBlock, false},
        {Kind::BasicCombatAction, false},
        {Kind::Move, false},
        {Kind::ImportantCombatAction, false},
        {Kind::Execute, false},
        {Kind::Hit, false}, // equal values are refused
        {Kind::ProcActiveStun, true},
        {Kind::UltimateCombatAction, true},
        {Kind::ProcActiveTeleport, true},
        {Kind::ProcPassive, true},
        {Kind::Transition, true},
        {Kind::Menu, true},
        {Kind::Server, true},
        {Kind::Death, true},
    };
    for (const auto& [kind, allowed] : cases) EXPECT_EQ(locks.Allowed(kind), allowed) << static_cast<int>(kind);

    // Equal numbers are refused, so once Death is held even a second Death cannot pass.
    locks.Add(2, Kind::Death);
    for (int kind = 0; kind < LockPriorityExtensions::COUNT; ++kind)
        EXPECT_FALSE(locks.Allowed(static_cast<Kind>(kind)));
}

TEST_F(PriorityRefCountTest, TheValueIsTheStrongestLockStillHeld) {
    PriorityRefCount locks;
    locks.Add(1, Kind::Hit);
    locks.Add(2, Kind::Execute);
    EXPECT_EQ(locks.GetPriority(), 400);
    // Handle 1 held Hit at 400. Without it the priority falls to the 300 of handle 2, so Hit
    // passes again while Execute meets its equal.
    locks.Remove(1);
    EXPECT_EQ(locks.GetPriority(), 300);
    EXPECT_FALSE(locks.Allowed(Kind::Execute));
    EXPECT_TRUE(locks.Allowed(Kind::Hit));

    locks.Add(3, Kind::Execute); // a second lock of the same kind
    locks.Remove(2);
    EXPECT_EQ(locks.GetPriority(), 300);
    locks.Remove(3);
    // Handle 3 is already gone, and removing it again must change nothing.
    locks.Remove(3);
    EXPECT_EQ(locks.GetPriority(), PriorityRefCount::PRIORITY_NONE);

    locks.Add(4, Kind::Move);
    locks.Add(4, Kind::None); // the handle's lock is replaced, and None changes nothing
    // The handle stays registered and is counted, though its lock now blocks nothing.
    EXPECT_EQ(locks.Count(), 1);
    EXPECT_TRUE(locks.Allowed(Kind::None));
    EXPECT_TRUE(locks.Allowed(Kind::BasicCombatAction));
}

TEST_F(PriorityRefCountTest, AnUnknownKindIsLoggedAndCountsAsNone) {
    EXPECT_EQ(LockPriorityExtensions::ToInt(static_cast<Kind>(40)), 0);
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_EQ(LockPriorityExtensions::ToInt(Kind::ProcActiveTeleport), 800);
}
