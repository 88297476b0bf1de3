/*
 * Holds the records that UnitPlaces keeps of the units against what the units say of themselves.
 * The first test makes one change at a time, such as a position, a parent, a reserved move or a
 * unit's health, and compares all records after each. The second runs one query both through the
 * records and through the units and wants the same candidates. Records are addressed by slot, the
 * index in the manager's unit list, so the two must stay in step even when units leave and others
 * come.
 */
#include <string>
#include <vector>

#include "combat/enemies/move_behaviour.h"
#include "combat/enemies/movement/enemy_move_behaviour.h"
#include "combat/space/collider_state_behaviour.h"
#include "combat/space/unit_places.h"
#include "combat/space/unit_query.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/unit_move.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/combat_arena.h"
#include "support/engine_test.h"

namespace {

class UnitPlacesTest : public test::CombatArenaTest {
protected:
    /// Every record of the registry says what the unit of its slot says of itself now.
    void ExpectRecordsFollow(const std::string& after) {
        const std::vector<Ref<CombatUnit>>& units = m_Arena.Manager()->GetUnitList();
        UnitPlaces& places = UnitPlaces::Of(*m_Arena.Manager());
        // An assertion, because the loop below reads the records by the list's indices and must
        // not run past them.
        ASSERT_EQ(places.Count(), units.size()) << after;
        for (size_t slot = 0; slot < units.size(); ++slot) {
            // A unit that is gone can leave an empty slot in the list; nothing is asked of the
            // record there.
            if (!units[slot]) continue;
            const CombatUnit& unit = *units[slot];
            const Ref<MoveBehaviour>& movement = unit.GetMovement();
            // Either the movement or its move may be missing; in both cases the unit is headed for
            // where it stands.
            const Ref<UnitMove>* move = movement ? &movement->GetMove() : nullptr;
            const Vector3 headed = move && *move ? (*move)->GetEndPos3() : unit.GetPosition();
            const Ref<UnitMove>& reserved = unit.GetReservedMove();
            EXPECT_EQ(places.ID(slot), unit.GetID()) << after;
            EXPECT_EQ(places.HasColliders(slot), static_cast<bool>(unit.ColliderState())) << after;
            const Ref<HealthBehaviour>& health = unit.GetHealth();
            // A unit without health counts as not dead.
            EXPECT_EQ(places.Dead(slot), health && health->IsDead()) << after << ", slot " << slot;
            // Compared exactly, not within a tolerance: a record has to hold the very value the
            // unit gives.
            EXPECT_EQ(places.Standing(slot), unit.GetPosition()) << after << ", slot " << slot;
            EXPECT_EQ(places.Headed(slot), headed) << after << ", slot " << slot;
            EXPECT_EQ(places.Reserved(slot), static_cast<bool>(reserved)) << after << ", slot " << slot;
            if (reserved) EXPECT_EQ(places.ReservedEnd(slot), reserved->GetEndPos()) << after << ", slot " << slot;
            for (const UnitRadius kind : {UnitRadius::Move, UnitRadius::Model, UnitRadius::Pathfinding}) {
                // Reads through ColliderState(), so a unit listed here has to have one.
                EXPECT_EQ(places.Radius(slot, kind, unit), UnitRadiusExtensions::GetRadius(kind, *unit.ColliderState()))
                    << after << ", slot " << slot;
            }
        }
    }
};

TEST_F(UnitPlacesTest, TheRecordsFollowEveryChangeOfWhatTheyKeep) {
    const Ref<CombatUnit> a = Mob({2, 0, 2});
    const Ref<CombatUnit> b = Mob({-2, 0, 2});
    const Ref<CombatUnit> c = Mob({0, 0, 5});
    ExpectRecordsFollow("spawned");
    a->GetTransform()->SetPosition({3, 0, 1});
    ExpectRecordsFollow("a moved");
    // A move of the parent moves the unit too.
    const Ref<engine::SceneObject> holder = engine::SceneObject::Create("Holder");
    b->GetTransform()->SetParent(holder->GetTransform(), true);
    // Nothing on b's own transform is set here, so a record that watched only the unit itself
    // would go stale.
    holder->GetTransform()->SetPosition({0, 0, -1});
    ExpectRecordsFollow("b's parent moved");
    b->ReserveMove(New<UnitMove>(*b, 4, 4));
    ExpectRecordsFollow("b reserved a move");
    b->ReleaseMove(*b->GetReservedMove());
    ExpectRecordsFollow("b released it");
    const Ref<EnemyMoveBehaviour> walker = Cast<EnemyMoveBehaviour>(c->GetMovement());
    // The cast gives null for another kind of movement, and the steps below call methods that need
    // this kind.
    ASSERT_TRUE(walker);
    walker->StartMoving(New<UnitMove>(*c, -3, 6), false);
    ASSERT_TRUE(walker->GetMove());
    ExpectRecordsFollow("c set off");
    walker->StopMoving(*walker->GetMove());
    ExpectRecordsFollow("c stopped");
    // c sets off once more so that it has a move to lose: with the movement destroyed, its record
    // has to fall back from the end at (-3, 6) to its position.
    walker->StartMoving(New<UnitMove>(*c, -3, 6), false);
    DestroyImmediate(walker);
    ExpectRecordsFollow("c's movement was destroyed");
    a->ScaleUnit(1.5f);
    ExpectRecordsFollow("a grew");
    // Whether a unit is dead follows its health, which knows nothing of its unit.
    float dealt = 0;
    // The amount is far beyond the health of the mob, so one call kills it.
    b->GetHealth()->HealthChanged(-1e6f, true, dealt, nullptr);
    ASSERT_TRUE(b->GetHealth()->IsDead());
    ExpectRecordsFollow("b died");
    // b was dead a moment ago; without health it is to be recorded as not dead again.
    DestroyImmediate(b->GetHealth());
    ExpectRecordsFollow("b's health was destroyed");
    // A slot that a unit leaves is taken by the next to come.
    a->DestroyImmediate();
    Step();
    // a had been scaled by 1.5 and stood elsewhere, so anything left of its record would show in
    // the radius or the place of d.
    const Ref<CombatUnit> d = Mob({-4, 0, -4});
    ExpectRecordsFollow("d took a's slot");
    // Ordinary frames change many things at once, without the test naming them.
    for (int frame = 0; frame < 60; ++frame) Step();
    ExpectRecordsFollow("a second of the fight");
}

/// The shooting-position search's gathering of the units that may block its lanes reads the records and finds what
/// reading the units finds: the same units, in the same order, at the same places and radii, with the dead and the
/// ignored left out, where they are headed or where they stand.
TEST_F(UnitPlacesTest, TheBlockersFromTheRecordsAreTheUnitsOwn) {
    const Ref<CombatUnit> a = Mob({2, 0, 2});
    const Ref<CombatUnit> b = Mob({-2, 0, 2});
    const Ref<CombatUnit> c = Mob({0, 0, 5});
    const Ref<CombatUnit> d = Mob({4, 0, -3});
    const Ref<EnemyMoveBehaviour> walker = Cast<EnemyMoveBehaviour>(c->GetMovement());
    ASSERT_TRUE(walker);
    // c is under way from (0, 5) to (-3, 6), so where it stands and where it is headed differ and
    // the two collision types can give different places.
    walker->StartMoving(New<UnitMove>(*c, -3, 6), false);
    float dealt = 0;
    b->GetHealth()->HealthChanged(-1e6f, true, dealt, nullptr);
    ASSERT_TRUE(b->GetHealth()->IsDead());
    for (const UnitQuery::CollisionType type : {UnitQuery::CollisionType::Move, UnitQuery::CollisionType::Unit}) {
        for (const bool alive : {true, false}) {
            // Sets up the same filters for both sources, so a difference can come only from where
            // the units' data is read. No frame is stepped between the two runs.
            const auto gather = [&](bool fromRecords) {
                std::vector<UnitQuery::CapsuleCandidate> found;
                UnitQuery& query = m_Arena.Manager()->GetQuery();
                query.SetCollisionType(type);
                query.SetAlive(alive, false);
                query.AddIgnoreID(d->GetID());
                if (fromRecords) {
                    query.QueryAllButCapsule(found, UnitPlaces::Of(*m_Arena.Manager()));
                } else {
                    query.QueryAllButCapsule(found);
                }
                return found;
            };
            const std::vector<UnitQuery::CapsuleCandidate> own = gather(false);
            const std::vector<UnitQuery::CapsuleCandidate> kept = gather(true);
            // d is ignored and b is dead: the living are a and c, the dead only b. The fixed
            // counts keep two empty lists from passing as equal.
            EXPECT_EQ(own.size(), alive ? 2U : 1U);
            ASSERT_EQ(kept.size(), own.size());
            for (size_t i = 0; i < own.size(); ++i) {
                EXPECT_EQ(kept[i].Index, own[i].Index);
                EXPECT_EQ(kept[i].Position, own[i].Position);
                EXPECT_EQ(kept[i].Radius, own[i].Radius);
            }
        }
    }
}

} // namespace
