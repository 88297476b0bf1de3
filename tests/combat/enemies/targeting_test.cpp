/*
 * Checks how units choose, keep and lose targets, and how target refreshes are rationed by a token
 * budget that all units share. A target's score starts from its distance, bonuses are subtracted,
 * and the lowest score wins. The tests stop the unit manager's updates and then drive the
 * refreshes by hand, so that no refresh of its own changes a target or spends a token between two
 * checks. A refresh needs a unit that is due, which takes either enough frames or ForceNextUpdate.
 */
#include <algorithm>
#include <vector>

#include <gmock/gmock.h>

#include "combat/enemies/targeting_behaviour.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "engine/scene/transform.h"
#include "game/game_util.h"
#include "support/combat_arena.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class TargetingTest : public test::CombatArenaTest {
protected:
    /// Registers the units spawned so far; from then on nothing refreshes them unless the test does.
    void Freeze() {
        // The order matters: the single frame registers new units only while updates are on, and
        // switching them off afterwards keeps later steps from refreshing targets.
        m_Arena.Manager()->EnableUpdates(true);
        Step();
        m_Arena.Manager()->EnableUpdates(false);
    }
};

TEST_F(TargetingTest, TenDueUnitsShareTheBudgetNineAtATimeAndTheTenthGoesNext) {
    m_Arena.SpawnHero({0, 0, 8});
    std::vector<Ref<CombatUnit>> mobs;
    for (int i = 0; i < 10; ++i) mobs.push_back(m_Arena.SpawnMob("Brute", {-9.0f + 2.0f * i, 0, 0}));
    Freeze();
    // Past the second in which the first frame's refusals were told.
    StepFor(1);
    // Long enough for the whole group to be due again, with updates off so that nobody is served
    // on the way.
    Step(BaseTargetingBehaviour::TIME_SLICE + 1);
    // Hands out a full budget and lets the mobs ask in a fixed order. A mob counts as served if it
    // was due before the call and is not due after it; a refused one stays due and is not counted.
    const auto refreshAll = [&] {
        BaseTargetingBehaviour::ReplenishTokens();
        int evaluated = 0;
        for (const Ref<CombatUnit>& mob : mobs) {
            const bool due = mob->GetTargeting()->CanUpdate();
            mob->GetTargeting()->UpdateTarget();
            evaluated += due && !mob->GetTargeting()->CanUpdate() ? 1 : 0;
        }
        return evaluated;
    };
    // Taking the warnings also empties the log, so a call counts those written since the previous
    // one.
    const auto skipWarnings = [&] {
        return std::ranges::count_if(TakeWarnings(), [](const std::string& line) {
            return line.find("Too many units updating targeting") != std::string::npos;
        });
    };
    TakeWarnings();
    EXPECT_EQ(refreshAll(), 9);
    // A token is still left although the tenth mob was refused: the budget stops handing out
    // before it reaches 0.
    EXPECT_EQ(BaseTargetingBehaviour::Tokens(), 1);
    EXPECT_TRUE(mobs.back()->GetTargeting()->CanUpdate()) << "the last one was refused and stays due";
    EXPECT_EQ(skipWarnings(), 1);
    // Refused again and again without being served, it does not say so again.
    for (int i = 0; i < 3; ++i) {
        BaseTargetingBehaviour::ReplenishTokens();
        // The condition itself takes the tokens, so the loop needs no body; it leaves a budget
        // that refuses the next request.
        while (BaseTargetingBehaviour::GetToken()) {
        }
        mobs.back()->GetTargeting()->UpdateTarget();
    }
    EXPECT_EQ(skipWarnings(), 0) << "one warning for a stretch of refusals";
    // No frame has passed, so the first nine are not due yet and just the mob left over is served.
    EXPECT_EQ(refreshAll(), 1);

    // Left to the unit manager, no update draws more than nine, and the budget still reaches every mob in turn.
    m_Arena.Manager()->EnableUpdates(true);
    int total = 0;
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        // Can be read after the frame because the budget is not refilled until the next one begins
        // its updates.
        const int drawn = BaseTargetingBehaviour::TOKENS - BaseTargetingBehaviour::Tokens();
        EXPECT_LE(drawn, 9);
        total += drawn;
    }
    // Ten mobs at one refresh in ten frames would draw about 30 tokens in 30 frames; the bound of
    // 20 leaves room for where the cycle starts.
    EXPECT_GE(total, 20) << "each mob once every ten frames";
    for (const Ref<CombatUnit>& mob : mobs) EXPECT_NE(mob->GetTarget(), nullptr);
}

TEST_F(TargetingTest, StandingOnTheTargetAndSharingItLowerItsScore) {
    const Ref<CombatUnit> mob = m_Arena.SpawnMob("Brute", {0, 0, 0});
    const Ref<CombatUnit> ally = m_Arena.SpawnMob("Brute", {3, 0, 0});
    const Ref<CombatUnit> enemy = m_Arena.SpawnMob("Brute", {0, 0, 4}, Team::TeamA);
    Freeze();
    TargetingBehaviour& targeting = *mob->GetTargeting();
    // The frame in Freeze may have given either mob a target, and a target already held would
    // bring its bonus into the plain score.
    ally->GetTargeting()->ClearTarget();
    targeting.ClearTarget();
    const float plain = GameUtil::DistanceBetweenUnits(*mob, *enemy, false);
    EXPECT_FLOAT_EQ(targeting.CalculateTargetPriority(*enemy), plain) << "a stranger is scored by distance alone";

    targeting.SetTarget(enemy);
    EXPECT_FLOAT_EQ(targeting.CalculateTargetPriority(*enemy), plain - 10) << "sticky, and no allies bonus for itself";
    // Both mobs now aim at the enemy from where they took it, so each gets 10 for holding it and 3
    // for the other one: 13 less than the distance.
    ally->GetTargeting()->SetTarget(enemy);
    EXPECT_FLOAT_EQ(targeting.CalculateTargetPriority(*enemy), plain - 13);
    EXPECT_FLOAT_EQ(ally->GetTargeting()->CalculateTargetPriority(*enemy),
                    GameUtil::DistanceBetweenUnits(*ally, *enemy, false) - 13);

    // Half a unit from where it took the target, the sticky bonus is gone.
    mob->GetTransform()->SetPosition({0.5f, 0, 0});
    EXPECT_FLOAT_EQ(targeting.CalculateTargetPriority(*enemy), GameUtil::DistanceBetweenUnits(*mob, *enemy, false) - 3);

    // A flare outweighs everything; taken back, the score is as before.
    const int flare = targeting.GetPriorities().SetTargetPriority(enemy.Get(), PriorityTarget::Weight::Flare);
    EXPECT_LT(targeting.CalculateTargetPriority(*enemy), -999000);
    targeting.GetPriorities().ClearTargetPriority(flare);
    EXPECT_EQ(targeting.GetPriorities().GetPriority(*enemy), 0);
}

TEST_F(TargetingTest, AStillMobKeepsItsTargetUntilANearerOneIsWorthMoreThanTheStickyBonus) {
    const Ref<CombatUnit> mob = m_Arena.SpawnMob("Brute", {0, 0, 0});
    const Ref<CombatUnit> far = m_Arena.SpawnMob("Brute", {0, 0, 9}, Team::TeamA);
    Freeze();
    // Makes the mob due at once, so the update is not skipped for want of elapsed frames.
    mob->GetTargeting()->ForceNextUpdate();
    mob->GetTargeting()->UpdateTarget();
    ASSERT_EQ(mob->GetTarget(), far);
    const Ref<CombatUnit> near = m_Arena.SpawnMob("Brute", {2, 0, 0}, Team::TeamA);
    Freeze();
    mob->GetTargeting()->ForceNextUpdate();
    mob->GetTargeting()->UpdateTarget();
    EXPECT_EQ(mob->GetTarget(), far) << "8 of distance against 1, less 10 for standing on it";

    // One unit of movement ends the bonus for standing still. Without those 10 the distances
    // decide, and between centres they are now 10 to the far unit and about 2.2 to the near one.
    mob->GetTransform()->SetPosition({0, 0, -1});
    mob->GetTargeting()->ForceNextUpdate();
    mob->GetTargeting()->UpdateTarget();
    EXPECT_EQ(mob->GetTarget(), near);

    // Untargetable, the unit loses everyone that aimed at it; a second release keeps it so.
    near->GetTargeting()->SetTargetable(false);
    EXPECT_EQ(mob->GetTarget(), nullptr);
    EXPECT_EQ(near->GetTargeting()->GetTargetingMeCount(), 0);
    // The calls are counted: after two that switch it off, one that switches it on still leaves
    // the unit untargetable.
    near->GetTargeting()->SetTargetable(false);
    near->GetTargeting()->SetTargetable(true);
    EXPECT_FALSE(near->GetTargeting()->IsTargetable());
}

TEST_F(TargetingTest, AMobLooksPastItsAlliesToTheNearestEnemyAndTakesAnAllyThatTurnsSides) {
    // The look passes over the mob's own side without asking each one; a unit that changes sides is taken or passed
    // over by its side at the time of the look.
    const Ref<CombatUnit> mob = m_Arena.SpawnMob("Brute", {0, 0, 0});
    std::vector<Ref<CombatUnit>> allies;
    for (int i = 1; i <= 6; ++i) allies.push_back(m_Arena.SpawnMob("Brute", {static_cast<float>(i), 0, 1}));
    const Ref<CombatUnit> enemy = m_Arena.SpawnMob("Brute", {0, 0, 8}, Team::TeamA);
    const Ref<CombatUnit> other = m_Arena.SpawnMob("Brute", {0, 0, -9}, Team::TeamA);
    Freeze();
    // The target is dropped first so that a look starts without the bonus for holding one.
    // Otherwise the enemy at 8 would score below 0 and beat the turned ally about 3.2 away.
    const auto look = [&] {
        mob->GetTargeting()->ClearTarget();
        mob->GetTargeting()->ForceNextUpdate();
        mob->GetTargeting()->UpdateTarget();
        return mob->GetTarget();
    };
    EXPECT_EQ(look(), enemy) << "the nearest enemy, past nearer allies";
    // A change of side stays in force until it is ended with the id returned here.
    const int change = allies[2]->GetAllegiance().StartChange(Team::TeamA);
    EXPECT_EQ(look(), allies[2]) << "an ally that turned is the nearest enemy";
    allies[2]->GetAllegiance().EndChange(change);
    EXPECT_EQ(look(), enemy) << "and back on the mob's side, passed over again";
    const int turned = mob->GetAllegiance().StartChange(Team::TeamA);
    // The enemies are now on its own side, and the nearest of the six former allies is the first,
    // about 1.4 away.
    EXPECT_EQ(look(), allies[0]) << "the mob that turns looks for its old allies";
    mob->GetAllegiance().EndChange(turned);
    EXPECT_EQ(look(), enemy);
}

TEST_F(TargetingTest, TenPriorityRecordsFitAndAnEleventhIsRefused) {
    const Ref<CombatUnit> mob = m_Arena.SpawnMob("Brute", {0, 0, 0});
    const Ref<CombatUnit> enemy = m_Arena.SpawnMob("Brute", {0, 0, 4}, Team::TeamA);
    PriorityTargets& priorities = mob->GetTargeting()->GetPriorities();
    // A null target gets no record and no error either: the one error expected further down
    // belongs to the full table.
    EXPECT_EQ(priorities.SetTargetPriority(nullptr, PriorityTarget::Weight::Taunt), PriorityTarget::INVALID_ID);
    std::vector<int> ids;
    // Even turns add a taunt of -10000 and odd ones a flare of -1000000, so the ten slots hold
    // five of each. Records on one unit add up and do not replace each other.
    for (int i = 0; i < PriorityTargets::CAPACITY; ++i) {
        ids.push_back(priorities.SetTargetPriority(
            enemy.Get(), i % 2 ? PriorityTarget::Weight::Flare : PriorityTarget::Weight::Taunt));
        EXPECT_NE(ids.back(), PriorityTarget::INVALID_ID);
    }
    EXPECT_EQ(priorities.GetPriority(*enemy), 5 * -1000000 + 5 * -10000);
    EXPECT_EQ(priorities.SetTargetPriority(enemy.Get(), PriorityTarget::Weight::Taunt), PriorityTarget::INVALID_ID);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Ran out of targeting priorites")));

    // The first id is a taunt, which leaves four. Clearing the invalid id changes nothing, and the
    // freed slot can be used again.
    priorities.ClearTargetPriority(ids[0]);
    priorities.ClearTargetPriority(PriorityTarget::INVALID_ID);
    EXPECT_EQ(priorities.GetPriority(*enemy), 5 * -1000000 + 4 * -10000);
    EXPECT_NE(priorities.SetTargetPriority(enemy.Get(), PriorityTarget::Weight::Taunt), PriorityTarget::INVALID_ID);

    priorities.ClearAllTargetPriorities(PriorityTarget::Weight::Flare);
    EXPECT_EQ(priorities.GetPriority(*enemy), 5 * -10000);
    // None stands for no filter here: it removes the remaining records whatever their weight.
    priorities.ClearAllTargetPriorities(PriorityTarget::Weight::None);
    EXPECT_EQ(priorities.GetPriority(*enemy), 0);
}

TEST_F(TargetingTest, TheStandingHeroKeepsItsTargetAndDodgesTowardTheNearestInTheCone) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero({0, 0, 0});
    const Ref<CombatUnit> far = m_Arena.SpawnMob("Brute", {0, 0, 6});
    Freeze();
    // Valid because the arena's hero carries the player's targeting; DodgeTarget is called through
    // this type.
    auto& targeting = static_cast<PlayerTargetingBehaviour&>(*hero->GetTargeting());
    targeting.ForceNextUpdate();
    targeting.UpdateTarget();
    ASSERT_EQ(hero->GetTarget(), far);

    const Ref<CombatUnit> near = m_Arena.SpawnMob("Brute", {1.5f, 0, 0});
    const Ref<CombatUnit> nearer = m_Arena.SpawnMob("Brute", {0, 0, 3});
    Freeze();
    // The hero is made due by time and the budget is refilled, so the update is not refused for
    // lack of either and the kept target is the hero's own choice.
    Step(BaseTargetingBehaviour::TIME_SLICE + 1);
    BaseTargetingBehaviour::ReplenishTokens();
    targeting.UpdateTarget();
    EXPECT_EQ(hero->GetTarget(), far) << "a hero that stands still holds a valid target";
    // Adding 10 to the far unit's score makes the near one better, so the near unit is a real
    // rival and the hold is put to the test.
    EXPECT_LT(targeting.CalculateTargetPriority(*near), targeting.CalculateTargetPriority(*far) + 10);

    targeting.DodgeTarget({-1, 0, 0});
    EXPECT_EQ(hero->GetTarget(), far) << "nobody lies that way";
    // Two mobs lie straight ahead, at 3 and 6, and the nearer one wins. With an empty cone, as in
    // the call before, the old target stays.
    targeting.DodgeTarget({0, 0, 1});
    EXPECT_EQ(hero->GetTarget(), nearer);
    targeting.DodgeTarget({1, 0, 0});
    EXPECT_EQ(hero->GetTarget(), near);
}

} // namespace
