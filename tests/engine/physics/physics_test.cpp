#include "engine/physics/physics.h"

#include <algorithm>
#include <random>

#include "engine/gfx/mesh.h"
#include "engine/physics/physics_world.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/frame_loop.h"
#include "support/near.h"
#include "support/physics_test.h"

using engine::QueryFilter;
using engine::RaycastHit;
using engine::Physics::Raycast;
using test::Near;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

using RaycastTest = PhysicsTest;

TEST_F(RaycastTest, ReportsTheNearestHitWithItsPointNormalAndDistance) {
    const auto near = Box("Near", {0, 0, 5}, {2, 2, 2});
    Box("Far", {0, 0, 9}, {2, 2, 2});
    const auto ball = Sphere("Ball", {5, 0, 0}, 1);

    RaycastHit hit;
    ASSERT_TRUE(Raycast({0, 0, 0}, {0, 0, 1}, 100, {}, hit));
    EXPECT_EQ(hit.Collider, near);
    EXPECT_NEAR(hit.Distance, 4, 1e-3);
    EXPECT_THAT(hit.Point, Near(Vector3(0, 0, 4)));
    EXPECT_THAT(hit.Normal, Near(Vector3(0, 0, -1)));
    EXPECT_EQ(hit.GetSceneObject()->Name(), "Near");

    ASSERT_TRUE(Raycast({0, 0, 0}, {2, 0, 0}, 100, {}, hit));
    EXPECT_EQ(hit.Collider, ball);
    EXPECT_NEAR(hit.Distance, 4, 1e-3);
    EXPECT_THAT(hit.Normal, Near(Vector3(-1, 0, 0)));

    EXPECT_FALSE(Raycast({0, 0, 0}, {0, 0, 1}, 3.9f, {}, hit));
    EXPECT_FALSE(Raycast({0, 0, 0}, {0, 0, -1}, 100, {}, hit));
}

TEST_F(RaycastTest, HardCases) {
    const auto wall = Box("Wall", {0, 0, 5}, {2, 2, 2});
    const auto first = Box("First", {10, 0, 5}, {2, 2, 2});
    const auto second = Box("Second", {10, 0, 5}, {2, 2, 2});
    const auto behind = Box("Behind", {0, 0, 9}, {2, 2, 2});

    struct Case {
        const char* Name;
        Vector3 Origin;
        Vector3 Direction;
        Ref<engine::Collider> Expected;
        float Distance;
    };
    const Case cases[] = {
        {"starting inside a box, the ray sees only the next", {0, 0, 5}, {0, 0, 1}, behind, 3},
        {"grazing an edge still hits", {1, 0, 0}, {0, 0, 1}, wall, 4},
        {"a hair beside the edge misses", {1.001f, 0, 0}, {0, 0, 1}, nullptr, 0},
        {"two at one distance: the first made wins", {10, 0, 0}, {0, 0, 1}, first, 4},
        {"a direction of no length finds nothing", {0, 0, 0}, {0, 0, 0}, nullptr, 0},
        {"a position that is not finite finds nothing", {NAN, 0, 0}, {0, 0, 1}, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RaycastHit hit;
        const bool found = Raycast(c.Origin, c.Direction, 100, {}, hit);
        EXPECT_EQ(found, c.Expected != nullptr);
        if (!found || !c.Expected) continue;
        EXPECT_EQ(hit.Collider, c.Expected);
        EXPECT_NEAR(hit.Distance, c.Distance, 1e-3);
    }
}

TEST_F(RaycastTest, ParallelRaysFindWhatEachRayFindsAlone) {
    Box("Wall", {0, 0, 6}, {8, 2, 0.5f});
    Box("TwinA", {3, 0, 3}, {1, 1, 1});
    Box("TwinB", {3, 0, 3}, {1, 1, 1});
    Sphere("Ball", {-2, 0, 2}, 0.6f);
    const auto mob = Capsule("Mob", {0.5f, -1, 4}, 0.4f, 2);
    Box("Other", {-3.5f, 0, 4}, {1, 1, 1}, 9);
    const auto trigger = Box("Trigger", {1.5f, 0, 1.5f}, {0.5f, 0.5f, 0.5f});
    trigger->SetIsTrigger(true);
    const auto crate = Place("Crate", {-1, 0, 4.5f});
    crate->AddComponent<engine::MeshCollider>()->SetMesh(engine::Mesh::Cube());

    std::vector<Vector3> origins;
    for (int i = 0; i <= 24; ++i) origins.push_back({-6 + 0.5f * static_cast<float>(i), 0, 0});
    // Passed over, without narrowing what the others find.
    origins.push_back({NAN, 0, 0});
    origins.push_back({0, -INFINITY, 1});
    struct Case {
        const char* Name;
        Vector3 Direction;
        float Reach;
        QueryFilter Filter;
    };
    const Case cases[] = {
        {"ahead, every layer", {0, 0, 1}, 100, {.LayerMask = -1}},
        {"short of the wall", {0, 0, 1}, 4.2f, {.LayerMask = -1}},
        {"slanted", {0.3f, 0, 1}, 20, {}},
        {"slanted the other way and rising", {-0.5f, 0.1f, 1}, 20, {.LayerMask = -1}},
        {"one layer", {0, 0, 1}, 100, {.LayerMask = 1 << 9}},
        {"triggers too", {0, 0, 1}, 100, {.LayerMask = -1, .Triggers = engine::QueryTriggers::Collide}},
        {"past the mob", {0, 0, 1}, 100, {.LayerMask = -1, .Ignore = mob->GetSceneObject().Get()}},
        {"away from everything", {0, 0, -1}, 100, {.LayerMask = -1}},
    };
    std::vector<RaycastHit> hits(origins.size());
    // And again once the trigger is solid: what the world kept of its flag follows; then without the origins that are
    // not finite.
    for (int round = 0; round < 3; ++round) {
        if (round == 1) trigger->SetIsTrigger(false);
        if (round == 2) {
            origins.resize(origins.size() - 2);
            hits.resize(origins.size());
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.Name << (round == 1 ? ", the trigger solid" : "")
                                            << (round == 2 ? ", every origin finite" : ""));
            const int met = engine::Physics::RaycastParallel(origins, c.Direction, c.Reach, c.Filter, hits);
            int alone = 0;
            for (size_t i = 0; i < origins.size(); ++i) {
                SCOPED_TRACE(i);
                RaycastHit expected;
                const bool found = Raycast(origins[i], c.Direction, c.Reach, c.Filter, expected);
                alone += found ? 1 : 0;
                EXPECT_EQ(hits[i].Collider, found ? expected.Collider : nullptr);
                if (!found) continue;
                EXPECT_EQ(hits[i].Distance, expected.Distance);
                EXPECT_EQ(hits[i].Point, expected.Point);
                EXPECT_EQ(hits[i].Normal, expected.Normal);
            }
            EXPECT_EQ(met, alone);
        }
    }
    EXPECT_GT(engine::Physics::RaycastParallel(origins, {0, 0, 1}, 100, {.LayerMask = -1}, hits), 10);
    EXPECT_EQ(engine::Physics::RaycastParallel(origins, {0, 0, 0}, 100, {}, hits), 0) << "no direction";
}

TEST_F(RaycastTest, ARowOfRaysFindsWhatEachRayFindsAlone) {
    Box("Wall", {0, 0, 6}, {8, 2, 0.5f});
    Sphere("Ball", {-2, 0, 2}, 0.6f);
    Capsule("Mob", {0.5f, -1, 4}, 0.4f, 2);
    Box("Other", {-3.5f, 0, 4}, {1, 1, 1}, 9);
    Place("Crate", {-1, 0, 4.5f})->AddComponent<engine::MeshCollider>()->SetMesh(engine::Mesh::Cube());
    struct Row {
        const char* Name;
        Vector3 First;
        Vector3 Across;
        float Gap;
        int Count;
        Vector3 Direction;
        float Reach;
    };
    // Rows that run either way along each axis, so that either end may hold an axis's lowest origin.
    const Row rows[] = {
        {"level, across the room", {-6, 0, 0}, {1, 0, 0}, 0.5f, 25, {0, 0, 1}, 100},
        {"back the other way", {6, 0, 0}, {-1, 0, 0}, 0.37f, 33, {0, 0, 1}, 100},
        {"slanted and falling", {-3, 0.5f, 1}, {0.6f, -0.1f, -0.8f}, 0.45f, 12, {0.2f, 0, 1}, 8},
        {"one ray", {0.5f, 0, 0}, {1, 0, 0}, 0.5f, 1, {0, 0, 1}, 100},
        {"short of everything", {-6, 0, 0}, {1, 0, 0}, 0.5f, 25, {0, 0, 1}, 1},
        {"away from everything", {-6, 0, 0}, {1, 0, 0}, 0.5f, 25, {0, 0, -1}, 100},
        {"no rays", {0, 0, 0}, {1, 0, 0}, 0.5f, 0, {0, 0, 1}, 100},
    };
    std::vector<engine::RowHit> met;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const int count = engine::Physics::RaycastRow(row.First, row.Across, row.Gap, row.Count, row.Direction,
                                                      row.Reach, {.LayerMask = -1}, met);
        ASSERT_EQ(count, static_cast<int>(met.size()));
        size_t next = 0;
        for (int k = 0; k < row.Count; ++k) {
            SCOPED_TRACE(k);
            RaycastHit expected;
            const Vector3 origin = row.First + row.Across * (row.Gap * static_cast<float>(k));
            if (!Raycast(origin, row.Direction, row.Reach, {.LayerMask = -1}, expected)) continue;
            ASSERT_LT(next, met.size());
            const engine::RowHit& got = met[next++];
            EXPECT_EQ(got.Ray, k);
            EXPECT_EQ(got.Hit.Collider, expected.Collider);
            EXPECT_EQ(got.Hit.Distance, expected.Distance);
            EXPECT_EQ(got.Hit.Point, expected.Point);
            EXPECT_EQ(got.Hit.Normal, expected.Normal);
        }
        EXPECT_EQ(next, met.size());
    }
    EXPECT_GT(engine::Physics::RaycastRow({-6, 0, 0}, {1, 0, 0}, 0.5f, 25, {0, 0, 1}, 100, {}, met), 10);
    EXPECT_EQ(engine::Physics::RaycastRow({-6, 0, 0}, {1, 0, 0}, 0.5f, 25, {0, 0, 0}, 100, {}, met), 0)
        << "no direction";
    EXPECT_TRUE(met.empty());
}

TEST_F(RaycastTest, LayerMasksAndTriggers) {
    Box("OnLayer8", {0, 0, 3}, {1, 1, 1}, 8);
    const auto trigger = Box("Trigger", {0, 0, 5}, {1, 1, 1}, 9);
    trigger->SetIsTrigger(true);
    const auto plain = Box("Plain", {0, 0, 7}, {1, 1, 1}, 9);

    RaycastHit hit;
    ASSERT_TRUE(Raycast({0, 0, 0}, {0, 0, 1}, 100, {.LayerMask = 1 << 9}, hit));
    EXPECT_EQ(hit.Collider, trigger);
    ASSERT_TRUE(
        Raycast({0, 0, 0}, {0, 0, 1}, 100, {.LayerMask = 1 << 9, .Triggers = engine::QueryTriggers::Ignore}, hit));
    EXPECT_EQ(hit.Collider, plain);

    engine::PhysicsSettings::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Raycast({0, 0, 0}, {0, 0, 1}, 100, {.LayerMask = 1 << 9}, hit));
    EXPECT_EQ(hit.Collider, plain);
    engine::PhysicsSettings::SetQueriesHitTriggers(true);

    EXPECT_FALSE(Raycast({0, 0, 0}, {0, 0, 1}, 100, {.LayerMask = 1 << 10}, hit));
    std::vector<RaycastHit> hits;
    EXPECT_EQ(engine::Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, {.LayerMask = -1}, hits), 3);
    EXPECT_THAT(hits[0].Distance, testing::FloatNear(2.5f, 1e-3f));
    EXPECT_THAT(hits[2].Distance, testing::FloatNear(6.5f, 1e-3f));
}

TEST_F(RaycastTest, CollidersFollowTheirTransformAndLeaveWhenDisabledOrDestroyed) {
    const auto box = Box("Box", {0, 0, 5}, {2, 2, 2});
    RaycastHit hit;
    box->GetTransform()->SetPosition({0, 0, 8});
    ASSERT_TRUE(Raycast({0, 0, 0}, {0, 0, 1}, 100, {}, hit));
    EXPECT_NEAR(hit.Distance, 7, 1e-3);

    box->GetTransform()->SetLocalScale({1, 1, 3});
    ASSERT_TRUE(Raycast({0, 0, 0}, {0, 0, 1}, 100, {}, hit));
    EXPECT_NEAR(hit.Distance, 5, 1e-3);

    box->SetEnabled(false);
    EXPECT_FALSE(Raycast({0, 0, 0}, {0, 0, 1}, 100, {}, hit));
    box->SetEnabled(true);
    EXPECT_TRUE(Raycast({0, 0, 0}, {0, 0, 1}, 100, {}, hit));
    engine::Destroy(box->GetSceneObject());
    EXPECT_FALSE(Raycast({0, 0, 0}, {0, 0, 1}, 100, {}, hit));
}

// A scene or a saved state read into a collider that is in the world writes its fields directly.
TEST_F(RaycastTest, FieldsReadIntoAColliderInTheWorldCountAtTheNextQuestion) {
    const auto box = Box("Box", {0, 0, 5}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Raycast({0, 0, 0}, {0, 0, 1}, 100, {}, hit));
    EXPECT_NEAR(hit.Distance, 4, 1e-3);

    engine::ReadJson(engine::Json::Parse(R"({"m_Center": [0, 0, 3], "m_Size": [2, 2, 4]})"), engine::Value::Of(*box),
                     engine::ReadOptions::Authored());
    ASSERT_TRUE(Raycast({0, 0, 0}, {0, 0, 1}, 100, {}, hit));
    EXPECT_NEAR(hit.Distance, 6, 1e-3);

    // The trigger flag, read or set, moves the stamp of what was found on its layer.
    const QueryFilter solid{.Triggers = engine::QueryTriggers::Ignore};
    uint64_t stamp = engine::Physics::ChangeStamp(1);
    engine::ReadJson(engine::Json::Parse(R"({"m_IsTrigger": true})"), engine::Value::Of(*box),
                     engine::ReadOptions::Authored());
    EXPECT_NE(engine::Physics::ChangeStamp(1), stamp);
    EXPECT_FALSE(Raycast({0, 0, 0}, {0, 0, 1}, 100, solid, hit));
    stamp = engine::Physics::ChangeStamp(1);
    box->SetIsTrigger(false);
    EXPECT_NE(engine::Physics::ChangeStamp(1), stamp);
    EXPECT_TRUE(Raycast({0, 0, 0}, {0, 0, 1}, 100, solid, hit));
    stamp = engine::Physics::ChangeStamp(1);
    box->SetIsTrigger(false);
    EXPECT_EQ(engine::Physics::ChangeStamp(1), stamp) << "nothing changed";
}

// The world takes the poses of the colliders that moved, so a move of an ancestor, a new parent and a parent that is
// destroyed while its move is pending must all reach it.
TEST_F(RaycastTest, CollidersFollowTheirAncestorsAndNewParents) {
    const auto box = Box("Box", {0, 0, 5}, {2, 2, 2});
    const auto first = Place("First", {0, 0, 0});
    const auto second = Place("Second", {0, 0, 0});
    const auto grip = Place("Grip", {0, 0, 0});
    grip->GetTransform()->SetParent(first->GetTransform());
    box->GetTransform()->SetParent(grip->GetTransform());
    const auto distance = [] {
        RaycastHit hit;
        return Raycast({0, 0, 0}, {0, 0, 1}, 100, {}, hit) ? hit.Distance : -1.0f;
    };
    EXPECT_NEAR(distance(), 4, 1e-3);

    first->GetTransform()->SetPosition({0, 0, 3});
    EXPECT_NEAR(distance(), 7, 1e-3);
    first->GetTransform()->SetLocalScale({1, 1, 2});
    EXPECT_NEAR(distance(), 11, 1e-3);

    // Moved under the second, it keeps its pose; the first no longer moves it, the second does.
    grip->GetTransform()->SetParent(second->GetTransform());
    first->GetTransform()->SetPosition({0, 0, 40});
    EXPECT_NEAR(distance(), 11, 1e-3);
    second->GetTransform()->SetPosition({0, 0, 2});
    EXPECT_NEAR(distance(), 13, 1e-3);

    // A new collider under a moving parent, and a parent destroyed while its move waits for a query.
    const auto late = Box("Late", {0, 0, 0}, {2, 2, 2});
    late->GetTransform()->SetParent(first->GetTransform(), false);
    first->GetTransform()->SetPosition({0, 0, 10});
    EXPECT_NEAR(distance(), 8, 1e-3);
    first->GetTransform()->SetPosition({0, 0, 20});
    engine::DestroyImmediate(first);
    engine::FrameLoop::RequestRelease();
    engine::FrameLoop::Step(1.0f / 60);
    EXPECT_NEAR(distance(), 13, 1e-3);
    second->GetTransform()->SetPosition({0, 0, 0});
    EXPECT_NEAR(distance(), 11, 1e-3);
}

TEST_F(RaycastTest, AFilterPassesOverWhatLiesBelowTheIgnoredObjectAsTheParentsChange) {
    // Boxes at one spot under chains of parents, some deeper than the world keeps: the filter's answer for each is
    // checked against a walk up its parents after every change of the tree.
    const auto ignored = Place("Ignored", {0, 0, 0});
    const auto other = Place("Other", {0, 0, 0});
    std::vector<Ref<engine::BoxCollider>> boxes;
    for (int depth : {0, 1, 4, 5, 9}) {
        boxes.push_back(BoxBelow(ignored, depth));
        boxes.push_back(BoxBelow(other, depth));
    }
    const auto loose = Box("Loose", {0, 0, 0}, {1, 1, 1});
    boxes.push_back(loose);
    boxes.push_back(ignored->AddComponent<engine::BoxCollider>());
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        std::vector<Ref<engine::Collider>> found;
        engine::Physics::OverlapSphere({0, 0, 0}, 0.3f, {.LayerMask = -1, .Ignore = ignored.Get()}, found);
        for (const auto& box : boxes) {
            const bool below = box->GetTransform()->IsChildOf(ignored->GetTransform());
            EXPECT_EQ(std::find(found.begin(), found.end(), box) == found.end(), below);
        }
    };
    check("as built");
    // A deep box moved from under the ignored object and back, a whole branch moved across, and the ignored object
    // put under a chain that holds a box.
    boxes[8]->GetTransform()->SetParent(other->GetTransform());
    check("a deep box moved away");
    boxes[8]->GetTransform()->SetParent(boxes[0]->GetTransform());
    check("moved back below");
    boxes[5]->GetTransform()->Parent()->Parent()->SetParent(ignored->GetTransform());
    check("a branch moved across");
    ignored->GetTransform()->SetParent(boxes[3]->GetTransform());
    check("the ignored object moved under a box");
    loose->GetTransform()->SetParent(ignored->GetTransform());
    check("a loose box moved below");
}

TEST_F(RaycastTest, AColliderNamesTheTransformsAboveItAsAWalkUpDoesAsTheParentsChange) {
    // Boxes under chains of parents, some deeper than a collider keeps, one switched off: each step up is checked
    // against a walk after every change of the tree, with no query between the change and the question.
    const auto top = Place("Top", {0, 0, 0});
    std::vector<Ref<engine::BoxCollider>> boxes;
    for (int depth : {0, 2, 5, 8}) boxes.push_back(BoxBelow(top, depth));
    boxes.push_back(Box("Loose", {0, 0, 0}, {1, 1, 1}));
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        for (const auto& box : boxes) {
            const engine::Transform* walked = box->GetTransform().Get();
            for (int steps = 0; steps < 12; ++steps) {
                EXPECT_EQ(box->Above(steps), walked) << steps << " up from " << box->Name();
                if (walked) walked = walked->Parent().Get();
            }
            EXPECT_EQ(box->Above(-1), nullptr);
        }
    };
    RaycastHit hit;
    Raycast({0, 5, 0}, {0, -1, 0}, 10, QueryFilter{.LayerMask = -1}, hit);
    check("as built");
    boxes[3]->GetTransform()->SetParent(boxes[1]->GetTransform());
    check("a deep box moved up under a shallow one");
    boxes[1]->GetTransform()->Parent()->SetParent(nullptr);
    check("a branch cut loose");
    boxes[2]->SetEnabled(false);
    boxes[2]->GetTransform()->SetParent(top->GetTransform());
    check("a box switched off and moved");
    top->GetTransform()->SetParent(boxes[4]->GetTransform());
    check("the top put under a box");
}

TEST_F(RaycastTest, ADegenerateShapeIsRefusedOnceAndMissed) {
    const auto flat = Box("Flat", {0, 0, 5}, {2, 0, 2});
    RaycastHit hit;
    EXPECT_FALSE(Raycast({0, 0, 0}, {0, 0, 1}, 100, {}, hit));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("'Flat' has a degenerate shape")));
    flat->GetTransform()->SetPosition({0, 0, 6});
    EXPECT_FALSE(Raycast({0, 0, 0}, {0, 0, 1}, 100, {}, hit));
    EXPECT_TRUE(TakeErrors().empty());

    flat->SetSize({2, 2, 2});
    EXPECT_TRUE(Raycast({0, 0, 0}, {0, 0, 1}, 100, {}, hit));
    flat->GetTransform()->SetPosition({NAN, 0, 0});
    EXPECT_FALSE(Raycast({0, 0, 0}, {0, 0, 1}, 100, {}, hit));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("'Flat' has a degenerate shape")));
}

} // namespace

namespace {

class SweepAndOverlapTest : public PhysicsTest {
protected:
    /// Spheres, upright capsules and boxes turned about the upright, in turn, over a square `spread` from the centre
    /// each way, their places from 0.3 - `drop` to 1.5 - `drop` high.
    static void ScatterUpright(std::mt19937& random, int count, float spread, float drop) {
        std::uniform_real_distribution<float> across(-spread, spread);
        std::uniform_real_distribution<float> size(0.3f, 1.5f);
        std::uniform_real_distribution<float> turn(0, 360);
        for (int i = 0; i < count; ++i) {
            const Vector3 at{across(random), size(random) - drop, across(random)};
            switch (i % 3) {
                case 0: Sphere("Ball", at, size(random) / 2); break;
                case 1: Capsule("Post", at, size(random) / 3, 1 + size(random)); break;
                default:
                    Box("Block", at, {size(random), size(random), size(random)})
                        ->GetTransform()
                        ->SetRotation(engine::Euler(0, turn(random), 0));
            }
        }
    }
};

TEST_F(SweepAndOverlapTest, SweepsStopWhereTheShapeFirstTouches) {
    const auto wall = Box("Wall", {0, 0, 5}, {10, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(engine::Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100, {}, hit));
    EXPECT_EQ(hit.Collider, wall);
    EXPECT_NEAR(hit.Distance, 3.5f, 0.01f);
    EXPECT_THAT(hit.Normal, Near(Vector3(0, 0, -1)));
    EXPECT_NEAR(hit.Point.z, 4, 0.01f);

    // Lying along x, the capsule's ends reach past the wall's side.
    ASSERT_TRUE(engine::Physics::CapsuleCast({4, 0, 0}, {7, 0, 0}, 0.5f, {0, 0, 1}, 100, {}, hit));
    EXPECT_NEAR(hit.Distance, 3.5f, 0.01f);
    EXPECT_FALSE(engine::Physics::CapsuleCast({5.6f, 0, 0}, {8, 0, 0}, 0.5f, {0, 0, 1}, 100, {}, hit));
    // Starting inside, a sweep does not see what it overlaps.
    EXPECT_FALSE(engine::Physics::SphereCast({0, 0, 5}, 0.5f, {0, 0, 1}, 100, {}, hit));
    EXPECT_FALSE(engine::Physics::SphereCast({0, 0, 0}, 0, {0, 0, 1}, 100, {}, hit));
}

/// An upright capsule swept level is met exactly against upright spheres, capsules and boxes turned about the
/// upright; a sweep that climbs by a hair is left to Bullet's own. Over a room of such colliders, some low enough
/// for the capsule's end to pass over and some turned, the two agree on what is met first, how far on, and its normal.
TEST_F(SweepAndOverlapTest, ALevelSweepOfAnUprightCapsuleMeetsWhatBulletsSweepMeets) {
    std::mt19937 random(3);
    ScatterUpright(random, 40, 6, 0.2f);
    std::uniform_real_distribution<float> across(-6, 6);
    std::uniform_real_distribution<float> heading(0, 2 * engine::Pi);
    int met = 0;
    for (int cast = 0; cast < 300; ++cast) {
        const Vector3 from{across(random), 1, across(random)};
        const float a = heading(random);
        const Vector3 level{std::cos(a), 0, std::sin(a)};
        RaycastHit exact;
        RaycastHit bullet;
        const bool hitExact = engine::Physics::CapsuleCast(from - Vector3{0, 0.5f, 0}, from + Vector3{0, 0.5f, 0}, 0.4f,
                                                           level, 8, {}, exact);
        const bool hitBullet = engine::Physics::CapsuleCast(from - Vector3{0, 0.5f, 0}, from + Vector3{0, 0.5f, 0},
                                                            0.4f, level + Vector3{0, 1e-4f, 0}, 8, {}, bullet);
        // Grazing passes may fall either way by the few millimetres that Bullet's sweep leaves.
        if (hitExact != hitBullet) {
            EXPECT_NEAR(hitExact ? exact.Distance : bullet.Distance, 8, 0.05f) << "cast " << cast;
            continue;
        }
        if (!hitExact) continue;
        ++met;
        if (exact.Collider != bullet.Collider) {
            EXPECT_NEAR(exact.Distance, bullet.Distance, 0.01f) << "cast " << cast;
            continue;
        }
        EXPECT_NEAR(exact.Distance, bullet.Distance, 0.01f) << "cast " << cast;
        EXPECT_GT(engine::Dot(exact.Normal, bullet.Normal), 0.99f) << "cast " << cast;
        EXPECT_LT(engine::Distance(exact.Point, bullet.Point), 0.6f) << "cast " << cast;
    }
    EXPECT_GT(met, 100);
}

/// The contacts of an upright capsule with upright spheres and capsules and with boxes turned about the upright are
/// found by hand; a twin turned by a tenth of a degree is left to Bullet's contact query. Over a room of such
/// colliders, some that the capsule only touches with its round end, some that it cuts deep into, the two find the
/// same colliders, as deep, and the same ways out.
TEST_F(SweepAndOverlapTest, TheContactsOfAnUprightCapsuleAreThoseBulletFinds) {
    std::mt19937 random(5);
    ScatterUpright(random, 60, 5, 0.5f);
    std::uniform_real_distribution<float> across(-5, 5);
    std::uniform_real_distribution<float> size(0.3f, 1.5f);
    const auto upright = Capsule("Upright", {}, 0.4f, 1.6f, 3);
    const auto tilted = Capsule("Tilted", {}, 0.4f, 1.6f, 4);
    const QueryFilter room{.LayerMask = 1};
    std::vector<engine::ColliderContact> exact;
    std::vector<engine::ColliderContact> bullet;
    int met = 0;
    for (int probe = 0; probe < 300; ++probe) {
        SCOPED_TRACE(probe);
        const Vector3 at{across(random), size(random) - 0.6f, across(random)};
        upright->GetTransform()->SetPosition(at);
        tilted->GetTransform()->SetPosition(at);
        tilted->GetTransform()->SetRotation(engine::Euler(0.1f, 0, 0));
        engine::CollectContacts(*upright, room, exact);
        engine::CollectContacts(*tilted, room, bullet);
        // One that barely touches may be found by one of the two alone.
        const auto shallow = [](const std::vector<engine::ColliderContact>& contacts, const engine::Collider* other) {
            for (const auto& contact : contacts)
                if (contact.Other.Get() == other) EXPECT_LT(contact.Depth, 0.01f);
        };
        size_t b = 0;
        for (const auto& contact : exact) {
            while (b < bullet.size() && bullet[b].Other.InstanceId() < contact.Other.InstanceId())
                shallow(bullet, bullet[b++].Other.Get());
            if (b == bullet.size() || bullet[b].Other != contact.Other) {
                EXPECT_LT(contact.Depth, 0.01f);
                continue;
            }
            ++met;
            EXPECT_NEAR(contact.Depth, bullet[b].Depth, 0.01f);
            if (contact.Depth > 0.01f) EXPECT_GT(engine::Dot(contact.Normal, bullet[b].Normal), 0.99f);
            ++b;
        }
        for (; b < bullet.size(); ++b) shallow(bullet, bullet[b].Other.Get());
    }
    EXPECT_GT(met, 100);
}

TEST_F(SweepAndOverlapTest, OverlapsListWhatTheyTouchInTheOrderItWasMade) {
    const auto a = Sphere("A", {0, 0, 0}, 0.5f);
    const auto b = Box("B", {1.2f, 0, 0}, {1, 1, 1});
    const auto c = Capsule("C", {0, -1, 3}, 0.5f, 2, 9);
    std::vector<Ref<engine::Collider>> found;

    EXPECT_EQ(engine::Physics::OverlapSphere({0.6f, 0, 0}, 0.2f, {.LayerMask = -1}, found), 2);
    EXPECT_THAT(found, ElementsAre(a, b));
    EXPECT_EQ(engine::Physics::OverlapBox({0, 0, 2.6f}, {0.5f, 0.5f, 0.5f}, {}, {.LayerMask = -1}, found), 1);
    EXPECT_THAT(found, ElementsAre(c));
    EXPECT_EQ(engine::Physics::OverlapBox({0, 0, 2.6f}, {0.5f, 0.5f, 0.5f}, {}, {.LayerMask = 1}, found), 0);
    EXPECT_EQ(engine::Physics::OverlapCapsule({-3, 0, 0}, {3, 0, 0}, 0.1f, {.LayerMask = -1}, found), 2);
    EXPECT_FALSE(engine::Physics::CheckSphere({0, 5, 0}, 1));
    EXPECT_EQ(engine::Physics::OverlapSphere({0, 0, 0}, -1, {}, found), 0);
}

TEST_F(SweepAndOverlapTest, BoundsInAnAreaAndRaysAgainstOneCollider) {
    const auto far = Box("Far", {0, 0, 20}, {1, 1, 1}, 8);
    const auto wall = Box("Wall", {0, 0, 5}, {4, 2, 0.5f}, 8);
    const auto post = Sphere("Post", {1, 0, 3}, 0.5f, 8);
    Box("Other", {0, 0, 4}, {1, 1, 1}, 9);
    const engine::Bounds area({0, 0, 4}, {10, 10, 10});
    std::vector<engine::ColliderBounds> found;

    // Only the layer asked for, and in the order the colliders were made; each box holds its collider.
    ASSERT_EQ(engine::Physics::OverlapBounds(area, {.LayerMask = 1 << 8}, found), 2);
    EXPECT_EQ(found[0].Collider, wall);
    EXPECT_EQ(found[1].Collider, post);
    EXPECT_TRUE(found[0].Box.Contains({1.9f, 0.9f, 5.2f}));
    EXPECT_TRUE(found[1].Box.Contains({1.45f, 0, 3}));
    EXPECT_EQ(engine::Physics::OverlapBounds(area, {.LayerMask = 1 << 10}, found), 0);

    RaycastHit hit;
    // One collider alone: the wall behind the post is still met, and a ray past the post misses it.
    ASSERT_TRUE(engine::Physics::RaycastCollider(*wall, {1, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_THAT(hit.Distance, testing::FloatNear(4.75f, 1e-3f));
    EXPECT_EQ(hit.Collider, wall);
    EXPECT_FALSE(engine::Physics::RaycastCollider(*post, {-1, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_FALSE(engine::Physics::RaycastCollider(*wall, {0, 0, 0}, {0, 0, 1}, 4, hit)) << "short of it";
    EXPECT_FALSE(engine::Physics::RaycastCollider(*far, {0, 0, 0}, {0, 0, 0}, 100, hit)) << "no direction";

    // A layer changed after the collider joined the world counts at the next question.
    post->GetSceneObject()->SetLayer(10);
    EXPECT_EQ(engine::Physics::OverlapBounds(area, {.LayerMask = 1 << 10}, found), 1);
    EXPECT_FALSE(Raycast({1, 0, 0}, {0, 0, 1}, 4, 1 << 8));
    EXPECT_TRUE(Raycast({1, 0, 0}, {0, 0, 1}, 4, 1 << 10));
}

TEST_F(SweepAndOverlapTest, AMeshColliderIsSolidToRaysOnBothFacesAndScales) {
    const auto object = Place("Crate", {0, 0, 5});
    object->GetTransform()->SetLocalScale(Vector3(2));
    const auto mesh = object->AddComponent<engine::MeshCollider>();
    mesh->SetMesh(engine::Mesh::Cube());
    RaycastHit hit;
    ASSERT_TRUE(Raycast({0, 0, 0}, {0, 0, 1}, 100, {}, hit));
    EXPECT_EQ(hit.Collider, mesh);
    EXPECT_NEAR(hit.Distance, 4, 1e-3);
    ASSERT_TRUE(Raycast({0, 0, 5}, {0, 0, 1}, 100, {}, hit));
    EXPECT_NEAR(hit.Distance, 1, 1e-3);
    EXPECT_NEAR(mesh->GetBounds().Size().x, 2, 1e-3);

    mesh->SetMesh(nullptr);
    EXPECT_FALSE(Raycast({0, 0, 0}, {0, 0, 1}, 100, {}, hit));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("'Crate' has a degenerate shape")));
}

} // namespace
