/*
 * Checks what an AI tree host does around its tree, with no tree playing. Whether it is active
 * depends on holds taken by handle and on static debug options that switch off one team at a time.
 * The threats sent to it are read back by time left, and the act params it creates are reused once
 * nobody needs them. A host learns its unit, and so its team and target, through OnInitializeUnit,
 * which the tests of those parts call first.
 */
#include <gmock/gmock.h>

#include "combat/enemies/ai_tree_behaviour.h"
#include "combat/enemies/targeting_behaviour.h"
#include "combat/units/combat_unit.h"
#include "core/options/quor_debug_options.h"
#include "engine/scene/scene_object.h"
#include "support/combat_arena.h"

namespace {

using testing::HasSubstr;

/// The hosts here play no tree: what is tested is when they would.
class AITreeBehaviourTest : public test::CombatArenaTest {};

TEST_F(AITreeBehaviourTest, HoldsKeepTheTreeOffUntilTheLastIsReleased) {
    const auto host = New<AITreeBehaviour>();
    EXPECT_TRUE(host->IsActive());
    const int spawner = host->GetTreeActiveHandle("Spawner");
    const int track = host->GetTreeActiveHandle("DisableAITrack");
    EXPECT_EQ(spawner, 1);
    EXPECT_EQ(track, 2);
    // Releases are matched by handle, not counted. The second release of 1 and the release of the
    // unknown 99 change nothing, whereas a plain counter would have gone from 2 to 0 here and
    // switched the tree on under the open hold.
    host->ReleaseTreeActiveHandle(spawner, "Spawner");
    host->ReleaseTreeActiveHandle(spawner, "Spawner");
    host->ReleaseTreeActiveHandle(99, "Nobody");
    EXPECT_FALSE(host->IsActive()) << "one hold is still open";
    host->ReleaseTreeActiveHandle(track, "DisableAITrack");
    EXPECT_TRUE(host->IsActive());
    // With both holds closed the next handle is 3, not 1, so a late release of an old handle
    // cannot close somebody else's hold.
    EXPECT_EQ(host->GetTreeActiveHandle("Again"), 3) << "handles are never reused";
}

TEST_F(AITreeBehaviourTest, TheTeamsDebugOptionsSwitchTheirTreesOff) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero();
    const Ref<CombatUnit> mob = m_Arena.SpawnMob("Brute", {3, 0, 0});
    const auto heroHost = New<AITreeBehaviour>();
    const auto mobHost = New<AITreeBehaviour>();
    heroHost->OnInitializeUnit(*hero);
    mobHost->OnInitializeUnit(*mob);
    QuorDebugOptions::DisableAITeamA.Set();
    EXPECT_FALSE(heroHost->IsActive());
    EXPECT_TRUE(mobHost->IsActive());
    // The options are static and outlive the hosts, so each is cleared again; left set, it would
    // keep that team's trees off in later tests of the same process.
    QuorDebugOptions::DisableAITeamA.Clear();
    QuorDebugOptions::DisableAITeamB.Set();
    EXPECT_TRUE(heroHost->IsActive());
    EXPECT_FALSE(mobHost->IsActive());
    QuorDebugOptions::DisableAITeamB.Clear();
}

TEST_F(AITreeBehaviourTest, TheSoonestPendingThreatIsReadAndLandedSlotsAreReused) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero();
    const Ref<CombatUnit> mob = m_Arena.SpawnMob("Brute", {3, 0, 0});
    const auto host = New<AITreeBehaviour>();
    host->OnInitializeUnit(*hero);
    EXPECT_EQ(host->GetThreat(), nullptr);

    const auto quick = New<ThreatParams>(*hero, mob, nullptr, 0.1f);
    const auto slow = New<ThreatParams>(*hero, mob, nullptr, 1.0f);
    // The slower threat goes in first, so the answer below has to come from the time left and not
    // from the order of sending.
    host->SendThreat(slow);
    host->SendThreat(quick);
    EXPECT_EQ(host->GetThreat(), quick);
    EXPECT_THAT(quick->ToString(), HasSubstr("giver: " + mob->Name()));
    EXPECT_THAT(quick->ToString(), HasSubstr(", 0.10)"));

    // Past the quick threat's 0.1 s, while the slow one still has about 0.8 s to go.
    StepFor(0.2f);
    EXPECT_FALSE(quick->IsValid());
    EXPECT_EQ(quick->GetTimeToHit(), 0);
    EXPECT_EQ(host->GetThreat(), slow) << "a landed threat is no longer pending";
    const auto next = New<ThreatParams>(*hero, nullptr, nullptr, 2.0f);
    host->SendThreat(next);
    EXPECT_EQ(host->GetThreat(), slow);
    // About 1.2 s after the slow threat was made it has landed too, and the next one, made at 0.2
    // s with 2 s to run, has about 1 s left.
    StepFor(1.0f);
    EXPECT_EQ(host->GetThreat(), next) << "it took the landed one's slot, and is pending";
    next->PercieveThreat(4);
    EXPECT_TRUE(next->Percieved(4));
    EXPECT_FALSE(next->Percieved(5));
}

TEST_F(AITreeBehaviourTest, DefaultParamsThatNobodyElseHoldsAreHandedOutAgainAsNewOnesWouldBe) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero();
    const Ref<CombatUnit> mob = m_Arena.SpawnMob("Brute", {3, 0, 0});
    const auto host = New<AITreeBehaviour>();
    host->OnInitializeUnit(*mob);
    const auto targeting = mob->GetTargeting();
    ASSERT_TRUE(targeting);
    // The first params are made without a target, so the hero found in them later can only come
    // from a refresh as they are handed out.
    targeting->ClearTarget();

    Ref<ActParams> held = host->CreateParams();
    Ref<ActParams> first = host->CreateParams();
    EXPECT_NE(first, held) << "params that someone holds are not handed out again";
    // A raw pointer does not count as a holder, so the address can be compared later without
    // keeping the params in use.
    ActParams* const firstAddress = first.Get();
    first->Process();
    first->Play(7);
    first->Stop(7, true);
    first = nullptr;

    // Nobody holds the second any more: it comes back reset, with the target that the unit has now.
    targeting->SetTarget(hero);
    const Ref<ActParams> again = host->CreateParams();
    EXPECT_EQ(again.Get(), firstAddress);
    EXPECT_EQ(again->GetState(), ActParams::State::None);
    EXPECT_EQ(again->DebugStateToString(), "");
    const auto* unitParams = dynamic_cast<const UnitParams*>(again.Get());
    ASSERT_NE(unitParams, nullptr);
    EXPECT_EQ(unitParams->GetTarget().Get(), hero.Get());
    EXPECT_EQ(unitParams->GetUnit().Get(), mob.Get());

    // Params that a node still has sequenced, or that someone looks at through a weak reference, are left alone.
    held->Play(3);
    // Play(3) has no matching Stop, so these params are unheld but still sequenced, unlike the
    // first ones, which were stopped before they were let go.
    held = nullptr;
    Ref<ActParams> watched = host->CreateParams();
    const Weak<ActParams> watcher = watched;
    ActParams* const watchedAddress = watched.Get();
    watched = nullptr;
    const Ref<ActParams> fresh = host->CreateParams();
    EXPECT_NE(fresh.Get(), firstAddress);
    EXPECT_NE(fresh.Get(), watchedAddress);
    EXPECT_EQ(fresh->GetState(), ActParams::State::None);
    EXPECT_TRUE(watcher);
}

} // namespace
