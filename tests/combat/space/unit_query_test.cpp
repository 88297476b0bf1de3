/*
 * Checks the filters, shapes, sorting and sight test of UnitQuery on mobs spawned in the arena. A
 * query is taken from the manager, given its filters and then run; Query() supplies it afresh, so
 * filters from one check do not reach the next. Results are compared as ordered lists where the
 * order matters and as counts where a single unit is either found or not. The last two tests place
 * colliders between a viewer and a unit, and the final one changes them between queries with no
 * frame stepped.
 */
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "act/variables/act_var_behaviour.h"
#include "combat/enemies/movement_state_behaviour.h"
#include "combat/enemies/targeting_behaviour.h"
#include "combat/space/unit_query.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "core/game_util.h"
#include "engine/gfx/mesh.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "support/combat_arena.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using States = MovementStateBehaviour::MovementStates;

// Brutes are 1 wide (radius 0.5) and Spitters 0.7 (radius 0.35).
class UnitQueryTest : public test::CombatArenaTest {
protected:
    Ref<CombatUnit> Spawn(const std::string& mob, Vector3 position, Team team = Team::TeamB) {
        const Ref<CombatUnit> unit = m_Arena.SpawnMob(mob, position, team);
        // The unit goes through one frame before a test queries it.
        Step();
        return unit;
    }
    // A reference to the manager's query with the filters of the last run gone: after a chance of
    // 0 has found nobody, the next query finds units again.
    UnitQuery& Query() { return m_Arena.Manager()->GetQuery(); }
    std::vector<Ref<CombatUnit>> Run(const std::function<void(UnitQuery&)>& setup) {
        UnitQuery& query = Query();
        setup(query);
        // -1 sets no limit on how many units come back.
        return query.Query(-1);
    }
    void Kill(CombatUnit& unit) {
        float delta = 0;
        // Takes away exactly the current health, so it kills a mob of any kind.
        unit.GetHealth()->HealthChanged(-unit.GetHealth()->GetCurrentHealth(), true, delta, nullptr);
    }
};

TEST_F(UnitQueryTest, AClearedQueryFindsTheLivingInRegistryOrderAndTheSetsAreAlwaysConsulted) {
    const Ref<CombatUnit> a = Spawn("Brute", {0, 0, 0});
    const Ref<CombatUnit> b = Spawn("Brute", {2, 0, 0});
    const Ref<CombatUnit> c = Spawn("Spitter", {4, 0, 0}, Team::TeamA);
    Kill(*b);
    ASSERT_TRUE(b->GetHealth()->IsDead());
    // The mask names what is filtered out, so a query that nobody has set up already skips the
    // dead.
    EXPECT_EQ(Query().GetMask(), UnitQuery::DEAD);
    EXPECT_THAT(Query().Query(-1), ElementsAre(a, c));
    // Asking for units that are not alive gives the dead alone, not the dead along with the
    // living.
    EXPECT_THAT(Run([](UnitQuery& q) { q.SetAlive(false, false); }), ElementsAre(b));

    // In its death sequence a dead unit may still count as alive.
    ActVarBehaviour::Get(*b->GetSceneObject())->SetVarValue(SOActVar::DEATH_INTO, 1);
    // The second argument is what lets b in: it is still dead, but the variable marks it as within
    // its death sequence.
    EXPECT_THAT(Run([](UnitQuery& q) { q.SetAlive(true, true); }), ElementsAre(a, b, c));

    // a is on both lists and is left out, so ignoring wins over allowing.
    EXPECT_THAT(Run([&](UnitQuery& q) {
                    q.AddAllowedID(a->GetID());
                    q.AddAllowedID(c->GetID());
                    q.AddIgnoreID(a->GetID());
                }),
                ElementsAre(c));
    // A team of None and a chance of 1 restrict nothing; both living units remain.
    EXPECT_THAT(Run([](UnitQuery& q) {
                    q.SetTeam(Team::None);
                    q.SetEnemy(Team::None);
                    q.SetChance(1);
                }),
                ElementsAre(a, c));
    EXPECT_EQ(Query().GetMask(), UnitQuery::DEAD) << "none of those switched a filter on";
    // SetEnemy takes the side whose enemies are wanted, SetTeam the side itself: for TeamA the
    // first finds a and the second finds c.
    EXPECT_THAT(Run([](UnitQuery& q) { q.SetEnemy(Team::TeamA); }), ElementsAre(a));
    EXPECT_THAT(Run([](UnitQuery& q) { q.SetTeam(Team::TeamA); }), ElementsAre(c));
    EXPECT_THAT(Run([](UnitQuery& q) { q.SetChance(0); }), IsEmpty());

    EXPECT_THAT(Query().QuerySingle(), ElementsAre(a));
    // Gives the first match itself where QuerySingle gives a list, and null when nothing matches.
    EXPECT_EQ(Query().Exists(), a);
    c->GetTargeting()->SetTargetable(false);
    EXPECT_THAT(Run([](UnitQuery& q) { q.ValidTarget(); }), ElementsAre(a));
}

TEST_F(UnitQueryTest, ShapesGrowByTheUnitsRadius) {
    // With a radius of 0.5 at z = 5, the body spans 4.5 to 5.5 as seen from the origin. The cases
    // below sit just on either side of these bounds.
    const Ref<CombatUnit> brute = Spawn("Brute", {0, 0, 5});
    struct Case {
        const char* name;
        std::function<void(UnitQuery&)> setup;
        bool found;
    };
    // Some cases in numbers: a ring from 5.5 touches the far side, one from 5.52 misses. A cone of
    // 10 degrees along (1, 0, 8) points 7.1 degrees aside, so its edge passes 2.1 from the centre,
    // within the 5.7 that the body covers. A capsule at z = 4.2 with radius 0.4 reaches 4.6, one
    // at 4 only 4.4. A box centred on z = 3 and 3 long ends at 4.5.
    const Case cases[] = {
        {"radius reached by the body", [](UnitQuery& q) { q.SetRadius(4.5f, {}); }, true},
        {"radius just beyond the body", [](UnitQuery& q) { q.SetRadius(4.48f, {}); }, false},
        {"radius has no inner bound", [](UnitQuery& q) { q.SetRadius(10, {0, 0, 5}); }, true},
        {"ring around it", [](UnitQuery& q) { q.SetRing(4, 6, {}); }, true},
        {"ring inside the body's reach", [](UnitQuery& q) { q.SetRing(5.5f, 8, {}); }, true},
        {"ring beyond the body", [](UnitQuery& q) { q.SetRing(5.52f, 8, {}); }, false},
        {"narrow cone the body pokes into", [](UnitQuery& q) { q.SetCone(10, {}, {1, 0, 8}); }, true},
        {"narrow cone the body misses", [](UnitQuery& q) { q.SetCone(10, {}, {1, 0, 2}); }, false},
        {"wide cone", [](UnitQuery& q) { q.SetCone(180, {}, {1, 0, 0.1f}); }, true},
        {"cone behind", [](UnitQuery& q) { q.SetCone(90, {}, {0, 0, -1}); }, false},
        {"capsule beside it", [](UnitQuery& q) { q.SetCapsule({-3, 0, 4.2f}, {1, 0, 0}, 6, 0.4f); }, true},
        {"capsule too far aside", [](UnitQuery& q) { q.SetCapsule({-3, 0, 4}, {1, 0, 0}, 6, 0.4f); }, false},
        {"capsule ends short of it", [](UnitQuery& q) { q.SetCapsule({0, 0, 0}, {0, 0, 7}, 0.2f); }, true},
        {"capsule ends too short", [](UnitQuery& q) { q.SetCapsule({0, 0, 0}, {0, 0, 3.5f}, 0.2f); }, false},
        {"box reached by the body", [](UnitQuery& q) { q.SetAABB(0, 3, 2, 3); }, true},
        {"box beyond the body", [](UnitQuery& q) { q.SetAABB(0, 2, 2, 3); }, false},
        {"box aside", [](UnitQuery& q) { q.SetAABB(2, 5, 2, 2); }, false},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, so the shapes do not pile up on one query.
        UnitQuery& query = Query();
        c.setup(query);
        EXPECT_EQ(query.Query(-1).size(), c.found ? 1u : 0u) << c.name;
    }
}

TEST_F(UnitQueryTest, RowIDsDecideAloneAndStatesPropertiesHealthAndMovesFilter) {
    const Ref<CombatUnit> brute = Spawn("Brute", {0, 0, 5});
    const Ref<CombatUnit> spitter = Spawn("Spitter", {0, 0, -5});
    const std::unordered_set<std::string> spitters{"Spitter"};
    EXPECT_THAT(Run([&](UnitQuery& q) {
                    // The Spitter stands at z = -5, behind the cone, and the Brute in front of it,
                    // so the shape and the row ids disagree about both.
                    q.SetUnitIds(spitters);
                    q.SetCone(30, {}, {0, 0, 1});
                }),
                ElementsAre(spitter))
        << "a listed row passes outside the cone, an unlisted one inside it does not";

    brute->MoveState()->ChangeMovementState(States::Flying);
    spitter->MoveState()->ChangeMovementState(States::Grounded);
    const std::vector<States> flying{States::Flying};
    const std::vector<States> none;
    EXPECT_THAT(Run([&](UnitQuery& q) { q.SetMovementStates(flying); }), ElementsAre(brute));
    // An empty list is a filter that nobody passes, not the absence of one.
    EXPECT_THAT(Run([&](UnitQuery& q) { q.SetMovementStates(none); }), IsEmpty());

    // None with Any asks for at least one match among no properties, which nobody has; None with
    // All requires nothing, so everybody passes.
    EXPECT_THAT(Run([](UnitQuery& q) { q.SetProperties(UnitProperty::None, UnitQuery::PropertyLogic::Any); }),
                IsEmpty());
    EXPECT_THAT(Run([](UnitQuery& q) { q.SetProperties(UnitProperty::None, UnitQuery::PropertyLogic::All); }),
                ElementsAre(brute, spitter));

    EXPECT_THAT(Run([](UnitQuery& q) { q.CanHeal(); }), IsEmpty()) << "full health is no candidate";
    float delta = 0;
    // One point of damage is enough to make the Spitter a candidate for healing, while the Brute
    // stays at full health.
    spitter->GetHealth()->HealthChanged(-1, false, delta, nullptr);
    EXPECT_THAT(Run([](UnitQuery& q) { q.CanHeal(); }), ElementsAre(spitter));
    EXPECT_THAT(Run([](UnitQuery& q) { q.SetMoving(false); }), ElementsAre(brute, spitter));
    EXPECT_THAT(Run([](UnitQuery& q) { q.SetMoving(true); }), IsEmpty());
}

TEST_F(UnitQueryTest, SortedQueriesGoNearestFirstAndBestAlignedLast) {
    const Ref<CombatUnit> far = Spawn("Brute", {6, 0, 0});
    const Ref<CombatUnit> near = Spawn("Brute", {1, 0, 0});
    const Ref<CombatUnit> middle = Spawn("Brute", {0, 0, 3});
    // The distances are 1, 3 and 6, against the order of spawning. A limit of 0 returns all of
    // them, a limit of 2 the nearest two.
    EXPECT_THAT(Query().SortedQuery({}, 0), ElementsAre(near, middle, far));
    EXPECT_THAT(Query().SortedQuery({}, 2), ElementsAre(near, middle));
    // near and far lie in the same direction, so their order between themselves is left open; only
    // the aligned unit has a fixed place, at the end.
    EXPECT_THAT(Query().SortByAngle({}, {0, 0, 1}), ElementsAre(testing::_, testing::_, middle));
    // Both lie exactly opposite to this direction and align worst, so either may come first.
    EXPECT_THAT(Query().SortByAngle({}, {-1, 0, 0}).front(), testing::AnyOf(near, far));

    // With the units despawned, the queries have to cope with nobody left to find.
    for (const Ref<CombatUnit>& unit : {far, near, middle}) m_Arena.Manager()->Despawn(unit->GetID(), true);
    EXPECT_EQ(Query().Exists(), nullptr);
    EXPECT_THAT(Query().Query(-1), IsEmpty());
}

TEST_F(UnitQueryTest, SightNeedsOneOfThreeClearRays) {
    // A pillar 1 wide at z = 3 between the viewer at the origin and units at z = 6, and a mesh crate at x = -3 that
    // hides a unit behind it.
    const Ref<engine::SceneObject> pillar = engine::SceneObject::Create("Pillar");
    pillar->AddComponent<engine::BoxCollider>();
    pillar->SetLayer(GameUtil::LAYER_INDEX_ROOMBOUNDS);
    pillar->GetTransform()->SetPosition({0, 0.5f, 3});
    pillar->GetTransform()->SetLocalScale({1, 3, 0.2f});
    const Ref<engine::SceneObject> crate = engine::SceneObject::Create("Crate");
    crate->AddComponent<engine::MeshCollider>()->SetMesh(engine::Mesh::Cube());
    crate->SetLayer(GameUtil::LAYER_INDEX_ROOMBOUNDS);
    crate->GetTransform()->SetPosition({-3, 0.5f, 3});
    crate->GetTransform()->SetLocalScale({2, 3, 0.2f});
    Step();
    const int mask = 1 << GameUtil::LAYER_INDEX_ROOMBOUNDS;
    // Seen from the origin, the pillar's shadow at z = 6 ends at about x = 1.03. A Brute at 1.3
    // spans 0.8 to 1.8 and sticks out of it; one at 0 lies wholly within. The line to x = -6
    // crosses z = 3 at x = -3, the middle of the crate.
    struct Case {
        Vector3 position;
        bool seen;
    };
    // Behind the middle: hidden. Half behind: one edge ray passes the pillar's side. Clear of it: seen.
    const Case cases[] = {{{0, 0, 6}, false}, {{1.3f, 0, 6}, true}, {{3, 0, 6}, true}, {{-6, 0, 6}, false}};
    // The rays go to the collision world alone, or, when a range or a box bounds them, first to the blockers found
    // there.
    const std::function<void(UnitQuery&)> bounds[] = {
        [](UnitQuery&) {},
        [](UnitQuery& q) { q.SetRadius(20, {}); },
        [](UnitQuery& q) { q.SetAABB({0, 0, 0}, {30, 2, 30}); },
    };
    for (const Case& c : cases) {
        const Ref<CombatUnit> brute = Spawn("Brute", c.position);
        // The bounds hold all four places, the farthest about 8.5 away, so they may change how
        // sight is worked out but not its result.
        for (const auto& bound : bounds) {
            const auto sight = [&](int layers) {
                return Run([&](UnitQuery& q) {
                    bound(q);
                    q.SetLOS({0, 0.7f, 0}, layers);
                });
            };
            EXPECT_EQ(sight(mask).size(), c.seen ? 1u : 0u) << c.position.x;
            // An empty mask has to let even the hidden places be seen, which shows that it was the
            // colliders that hid them.
            EXPECT_EQ(sight(0).size(), 1u) << "no layer blocks";
        }
        // Removed before the next case, or this Brute would be counted along with the next.
        m_Arena.Manager()->Despawn(brute->GetID(), true);
    }
    engine::DestroyImmediate(pillar);
    engine::DestroyImmediate(crate);
}

TEST_F(UnitQueryTest, KeptSightBlockersFollowWhatChangesOnTheirLayers) {
    // A unit 6 ahead of the viewer, and a wall that hides it from all three rays while it stands between them.
    const Ref<CombatUnit> brute = Spawn("Brute", {0, 0, 6});
    const int mask = 1 << GameUtil::LAYER_INDEX_ROOMBOUNDS;
    // No frame is stepped between a change to the wall and the next call, so blockers kept from an
    // earlier query have to be brought up to date by the query itself.
    const auto seen = [&] {
        return Run([&](UnitQuery& q) {
                   q.SetRadius(20, {});
                   q.SetLOS({0, 0.7f, 0}, mask);
               }).size() == 1;
    };
    // Asked before there is a wall, so that blockers may already be kept, with none among them,
    // when the wall joins.
    EXPECT_TRUE(seen());
    const Ref<engine::SceneObject> wall = engine::SceneObject::Create("Wall");
    const Ref<engine::BoxCollider> box = wall->AddComponent<engine::BoxCollider>();
    wall->SetLayer(GameUtil::LAYER_INDEX_ROOMBOUNDS);
    wall->GetTransform()->SetPosition({0, 0.5f, 3});
    // At x = 0 the wall covers -2 to 2 and hides the whole Brute; moved to x = 10 it covers 8 to
    // 12 and is out of the way.
    wall->GetTransform()->SetLocalScale({4, 3, 0.2f});
    EXPECT_FALSE(seen()) << "a wall that joins";
    wall->GetTransform()->SetPosition({10, 0.5f, 3});
    EXPECT_TRUE(seen()) << "a wall moved away";
    wall->GetTransform()->SetPosition({0, 0.5f, 3});
    EXPECT_FALSE(seen()) << "a wall moved back";
    wall->SetLayer(0);
    EXPECT_TRUE(seen()) << "a wall on another layer";
    wall->SetLayer(GameUtil::LAYER_INDEX_ROOMBOUNDS);
    EXPECT_FALSE(seen()) << "a wall back on its layer";
    box->SetEnabled(false);
    EXPECT_TRUE(seen()) << "a wall switched off";
    // The unit moves while the box is off, but 0.1 leaves it well behind the wall, so it must
    // vanish once the box is on again.
    brute->GetTransform()->SetPosition({0.1f, 0, 6});
    box->SetEnabled(true);
    EXPECT_FALSE(seen()) << "a wall switched on";
    engine::DestroyImmediate(wall);
}

} // namespace
