/*
 * Covers how units are registered, named, found and removed, along with the small parts that they
 * carry: team changes, id buffers and reserved moves. New units wait for the flush of a step
 * before they join the manager's list, and a unit that is despawned leaves an empty slot there, so
 * tests step between spawning and reading the list. The closing test fights the same battle in two
 * arenas in turn and compares the objects that stay alive after each.
 */
#include <gmock/gmock.h>

#include <optional>

#include "act/graph/act_track.h"
#include "act/hosts/act_tree_behaviour.h"
#include "combat/enemies/targeting_behaviour.h"
#include "combat/space/collider_state_behaviour.h"
#include "combat/units/allegiance.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/unit_data.h"
#include "combat/units/unit_id_buffer.h"
#include "combat/units/unit_move.h"
#include "core/util/scene/component_util.h"
#include "engine/base/format.h"
#include "engine/base/object.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/game_util.h"
#include "support/combat_arena.h"
#include "support/content.h"
#include "support/pixels.h"

namespace {

// Kept outside the track because the tree creates the track itself and the test has no pointer to
// it. It is not reset, so it counts over the whole run of the process.
int s_Stops = 0;

/// Counts the times that it is cut short.
struct CutCounter : ActTrack {
    void OnInterrupted() override { ++s_Stops; }
    bool OnUpdate(float) override { return true; }
};

} // namespace

// Makes the class known by its name, which the tree text of the despawn test uses.
QUOR_REGISTER(CutCounter) {}

namespace {

using test::CombatArena;
using testing::ElementsAre;

class UnitRegistryTest : public test::CombatArenaTest {};

TEST_F(UnitRegistryTest, TheHeroIsTheMainPlayerAndUnitsAreNamedByTeamRowAndID) {
    EXPECT_FALSE(GameUtil::IsMainPlayer(*m_Arena.SpawnMob("Brute", {3, 0, 0})));
    const Ref<CombatUnit> hero = m_Arena.SpawnHero();
    EXPECT_TRUE(GameUtil::IsMainPlayer(*hero));
    Ref<CombatUnit> player;
    EXPECT_TRUE(GameUtil::TryGetMainPlayer(player));
    EXPECT_EQ(player, hero);
    EXPECT_EQ(hero->Name(), Concat("TeamA_Vessa_", GameUtil::UnitIDToString(hero->GetID())));
    EXPECT_TRUE(hero->HasProperties(UnitProperty::Ground));
    // The property is added to this unit alone; the data that it was spawned from must not change
    // with it.
    hero->AddProperty(UnitProperty::Flying);
    EXPECT_TRUE(hero->HasProperties(UnitProperty::Flying));
    EXPECT_FALSE(hero->Data()->HasProperties(UnitProperty::Flying));
    // An empty mask shows the difference between the two questions: no property of it is present,
    // yet none of it is missing either.
    EXPECT_FALSE(hero->HasProperties(UnitProperty::None));
    EXPECT_TRUE(hero->HasAllProperties(UnitProperty::None));
}

TEST_F(UnitRegistryTest, ANewUnitJoinsAtTheEndOfThePassAndAHoleIsFilledAgain) {
    const Ref<CombatUnit> brood = m_Arena.SpawnMob("Broodmother", {0, 0, 0});
    // Loaded ahead, so that the summon in the middle of the AI pass finds the Brute ready.
    m_Arena.LoadMob("Brute");
    const int broodID = brood->GetID();
    EXPECT_FALSE(m_Arena.Manager()->GetUnit(broodID, false)) << "joins at the next flush";
    // With true the lookup also finds units that still wait for the flush.
    EXPECT_EQ(m_Arena.Manager()->GetUnit(broodID, true), brood);
    Step();
    EXPECT_EQ(m_Arena.Manager()->GetUnit(broodID, false), brood);

    // Spawned from inside the AI pass, the Brute is registered by the flush that ends the same pass.
    CombatArena::PendingSummons = 1;
    Step();
    ASSERT_EQ(CombatArena::Summoned.size(), 1u);
    const Ref<CombatUnit> brute = CombatArena::Summoned[0];
    EXPECT_EQ(m_Arena.Manager()->GetUnit(brute->GetID(), false), brute);
    EXPECT_THAT(m_Arena.Manager()->GetUnitList(), ElementsAre(brood, brute));

    // True removes the unit on the spot, so the hole can be seen without a step.
    m_Arena.Manager()->Despawn(broodID, true);
    EXPECT_EQ(m_Arena.Manager()->GetUnitList()[0], nullptr) << "the slot stays as a hole";
    const Ref<CombatUnit> next = m_Arena.SpawnMob("Spitter", {1, 0, 0});
    Step();
    // The Spitter takes slot 0 and the Brute keeps slot 1, so the list is in slot order and not in
    // order of spawning.
    EXPECT_THAT(m_Arena.Manager()->GetUnitList(), ElementsAre(next, brute));

    // The slot has a new owner by now, but the old id must not lead to it.
    m_Arena.Manager()->Despawn(broodID, false);
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("DespawnInternal, no unit with id")));
}

TEST_F(UnitRegistryTest, ADespawnOnTheSpotStopsTheTreesOfTheUnitAndItsPartsFirst) {
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {3, 0, 0});
    // The tree sits on an object below the Brute, not on the Brute itself, so the despawn has to
    // reach the trees of its parts too. The wait with an EndTime of -1 keeps Hold playing until
    // then.
    const auto host =
        test::BuildObject(
            R"({ ActTreeBehaviour: { Tree: { GOTree: { /Hold: { Tracks: [{ WaitTrack: { EndTime: -1, Master: true } }, "CutCounter"] } } } } })",
            brute->GetTransform())
            ->GetComponent<ActTreeBehaviour>();
    Step();
    ASSERT_TRUE(host->IsPlaying("Hold"));
    m_Arena.Manager()->Despawn(brute->GetID(), true);
    // A reference to a destroyed object reads as null, even while this variable still holds it.
    EXPECT_FALSE(brute);
    EXPECT_EQ(s_Stops, 1) << "the track ended before its object went";
    EXPECT_THAT(TakeWarnings(), testing::Not(testing::Contains(testing::HasSubstr("Should use SafeDestroy"))));
}

TEST_F(UnitRegistryTest, AHitBoxNamesTheUnitThatTheWalkUpFromItFindsWhereverItIsMoved) {
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {3, 0, 0});
    const Ref<CombatUnit> hero = m_Arena.SpawnHero();
    Step();
    const Ref<engine::CapsuleCollider> hitbox = brute->ColliderState()->HitboxCollider();
    const Ref<engine::CapsuleCollider> controller = brute->ColliderState()->ControllerCollider();
    ASSERT_TRUE(hitbox && controller);
    const Ref<engine::Transform> home = hitbox->GetTransform()->Parent();
    // The plain search up the parents, which serves as the measure for OfCollider after every
    // move.
    const auto walk = [](const engine::Collider& collider) {
        return KeptComponentInParent<CombatUnit>(*collider.GetSceneObject());
    };
    const auto expect = [&](const Ref<CombatUnit>& unit, const char* where) {
        EXPECT_EQ(CombatUnit::OfCollider(*hitbox), unit) << where;
        EXPECT_EQ(CombatUnit::OfCollider(*hitbox), walk(*hitbox)) << where;
    };
    expect(brute, "where it was made");
    EXPECT_EQ(CombatUnit::OfCollider(*controller), brute);

    hitbox->GetTransform()->SetParent(hero->GetTransform(), false);
    expect(hero, "under another unit");
    // Put between the hit box and its old parent, so the way up to the Brute is one object longer
    // than before.
    const auto between = engine::SceneObject::Create("Between", home);
    hitbox->GetTransform()->SetParent(between->GetTransform(), false);
    expect(brute, "back, one step further down");
    // The hit box stays where it is and only the unit above it changes, which must change the
    // answer as well.
    brute->GetSceneObject()->SetActive(false);
    expect(nullptr, "below an inactive unit");
    brute->GetSceneObject()->SetActive(true);
    expect(brute, "active again");
    hitbox->GetTransform()->SetParent(nullptr, false);
    expect(nullptr, "at the root");
}

TEST_F(UnitRegistryTest, TheAIPassNoLongerRefreshesAMainTargetingThatWasDestroyed) {
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {3, 0, 0});
    m_Arena.SpawnHero();
    const Ref<TargetingBehaviour> targeting = brute->GetTargeting();
    ASSERT_TRUE(targeting);
    // Waits until the targeting is due again, with a bound so that a pass that never gets there
    // fails the assertion below instead of hanging.
    for (int i = 0; i < 3 * BaseTargetingBehaviour::TIME_SLICE && !targeting->CanUpdate(); ++i) Step();
    ASSERT_TRUE(targeting->CanUpdate());
    // A refresh would take the forced look at once and start a slice.
    targeting->ForceNextUpdate();
    // The reference keeps the destroyed object readable, so the test can still ask it whether a
    // refresh has used up the forced update.
    DestroyImmediate(targeting);
    Step();
    EXPECT_TRUE(targeting->CanUpdate()) << "the pass took the targeting as gone";
}

TEST_F(UnitRegistryTest, TeamChangesStackInSlotsAndTheHighestTakenSlotWins) {
    Allegiance allegiance;
    allegiance.Initialize(Team::TeamA);
    EXPECT_EQ(allegiance.StartChange(Team::TeamB), 1);
    EXPECT_EQ(allegiance.GetCurrentTeam(), Team::TeamB);
    EXPECT_EQ(allegiance.StartChange(Team::TeamA), 2);
    EXPECT_EQ(allegiance.GetCurrentTeam(), Team::TeamA);
    // With slot 2 free, slot 1 is the highest one taken and its team counts again.
    allegiance.EndChange(2);
    EXPECT_EQ(allegiance.GetCurrentTeam(), Team::TeamB);
    allegiance.EndChange(1);
    EXPECT_EQ(allegiance.GetCurrentTeam(), Team::TeamA);
    // Both slots were given back, so these three fill all the room there is. The fourth change
    // gets -1 and leaves the team as it was.
    for (int i = 0; i < 3; ++i) allegiance.StartChange(Team::TeamB);
    EXPECT_EQ(allegiance.StartChange(Team::TeamA), -1);
    EXPECT_EQ(allegiance.GetCurrentTeam(), Team::TeamB);
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("No valid team changes left")));
}

TEST(UnitIDBufferTest, HoldsThirtyIdsAndDropsTheRest) {
    UnitIDBuffer buffer;
    for (int id = 1; id <= 31; ++id) buffer.Add(id);
    EXPECT_EQ(buffer.Count(), 30);
    EXPECT_TRUE(buffer.Contains(30));
    EXPECT_FALSE(buffer.Contains(31));
    // Index 30 is one past the last of the 30 ids held.
    EXPECT_THROW(buffer[30], std::out_of_range);
    UnitIDBuffer small;
    small.Add(4);
    small.Add(26);
    EXPECT_EQ(small.ToString(), "[4, 26, ]");
    // A copy over a fuller buffer holds the copied ids alone, whatever its room kept from before.
    buffer = small;
    EXPECT_EQ(buffer.Count(), 2);
    // Id 3 stood at index 2 of the old content. Only two ids were copied, so that place no longer
    // counts until the next Add fills it.
    EXPECT_FALSE(buffer.Contains(3));
    EXPECT_THROW(buffer[2], std::out_of_range);
    buffer.Add(9);
    EXPECT_EQ(UnitIDBuffer(buffer).ToString(), "[4, 26, 9, ]");
}

TEST_F(UnitRegistryTest, AMoveNamesItsFlagsBelowLastAndAReservationIsKeptByItsHolder) {
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {2, 0, 3});
    const Ref<UnitMove> move = New<UnitMove>(*brute, 5.0f, 6.0f);
    move->AddFlag(UnitMove::Flag::Dash);
    move->AddFlag(UnitMove::Flag::Charge);
    // Both flags are set, but Charge is not among those that are named.
    EXPECT_EQ(move->FlagsToString(), "Dash, ");
    // The start is taken on the ground plane: x and z of (2, 0, 3).
    EXPECT_EQ(move->GetStartPos(), Vector2(2, 3));
    const Ref<UnitMove> other = New<UnitMove>(*brute, 0.0f, 0.0f);
    EXPECT_GT(other->GetID(), move->GetID());

    brute->ReleaseMove(*move);
    brute->ReserveMove(move);
    // This move is not the one reserved, so the call only warns and the reservation stays.
    brute->ReleaseMove(*other);
    EXPECT_EQ(brute->GetReservedMove(), move);
    EXPECT_THAT(TakeWarnings(), testing::Contains(testing::HasSubstr("Move ID does not match")));
    brute->ReleaseMove(*move);
    EXPECT_EQ(brute->GetReservedMove(), nullptr);
}

/// Live objects of the classes that a battle makes many of.
std::map<std::string, int> BattleObjects() {
    std::map<std::string, int> counts;
    for (const auto& [name, count] : engine::CountLiveObjects()) {
        // Other classes are left out, so objects that outlive an arena for other reasons do not
        // disturb the comparison.
        if (name == "CombatUnit" || name == "SimulatedUnit" || name == "AppliedStats" || name == "HitInstance") {
            counts[name] = count;
        }
    }
    return counts;
}

/// A fight of 20 mobs against the hero, two of which die.
void Fight(CombatArena& arena, bool screenshot) {
    const Ref<CombatUnit> hero = arena.SpawnHero({0, 0, 0});
    std::vector<Ref<CombatUnit>> mobs;
    const char* kinds[] = {"Brute", "Spitter", "Broodmother"};
    for (int i = 0; i < 20; ++i) {
        // 20 steps of 18 degrees close the circle. Even mobs stand at 4 and odd ones at 6.5, which
        // keeps neighbours apart.
        const float angle = static_cast<float>(i) * 18.0f;
        const Vector3 place = engine::Euler(0, angle, 0) * Vector3{0, 0, i % 2 == 0 ? 4.0f : 6.5f};
        mobs.push_back(arena.SpawnMob(kinds[i % 3], place));
    }
    // Registers the 21 units before the first hit.
    EngineTest::Step();
    const Ref<SOHit> slash = CombatArena::MakeHit("Slash", {CombatArena::MakeEffect("Cut", -200)});
    CombatArena::Hit(*hero, *mobs[0], slash);
    CombatArena::Hit(*hero, *mobs[4], slash);
    CombatArena::Hit(*hero, *mobs[1], CombatArena::MakeHit("Scratch", {CombatArena::MakeEffect("Nick", -5)}));
    if (screenshot) {
        EngineTest::Step(3);
        test::SaveScreenshot("combat_arena");
    }
    // The references of the dead turn null once their objects are destroyed. A failed assertion
    // leaves only this function, not the test that called it.
    ASSERT_TRUE(EngineTest::StepUntil([&] { return !mobs[0] && !mobs[4]; }, 2));
    // The hero and 20 mobs: the two dead still count, as holes in the list.
    EXPECT_EQ(arena.Manager()->GetUnitList().size(), 21u);
}

class CombatArenaTeardownTest : public EngineTest {};

TEST_F(CombatArenaTeardownTest, TwoArenasLeaveNoMoreUnitsStatsOrHitsAndUnitIdsKeepGrowing) {
    std::map<std::string, int> afterFirst;
    int lastID = 0;
    for (int round = 0; round < 2; ++round) {
        // An optional lets the arena be destroyed at a chosen point, before the objects are
        // counted.
        std::optional<CombatArena> arena(std::in_place);
        Fight(*arena, round == 0);
        for (const Ref<CombatUnit>& unit : arena->Manager()->GetUnitList()) {
            // Holes of dead mobs are null and have no id to read.
            if (unit) lastID = std::max(lastID, unit->GetID());
        }
        if (round == 1) EXPECT_GT(lastID, 21) << "ids continue from the first arena";
        arena.reset();
        if (round == 0) afterFirst = BattleObjects();
    }
    EXPECT_EQ(BattleObjects(), afterFirst);
    // Has to follow the comparison, because reading a missing name with [] adds it to the map with
    // a zero.
    EXPECT_EQ(afterFirst["CombatUnit"] + afterFirst["SimulatedUnit"], 0);
}

} // namespace
