// Collision and navigation, each against the library that it stands on, called directly on the same world.

#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <chrono>
#include <random>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "support/allocations.h"

namespace {

constexpr int RoomColliders = 200;
constexpr int Rays = 1000;
constexpr int Controllers = 100;
constexpr float RoomWidth = 11;
constexpr float RoomLength = 21;

// Draws x from -5.5 to 5.5 and then z from -10.5 to 10.5. The height is passed through and not
// drawn, so two callers with the same seed but different heights still get the same spots.
Vector3 Somewhere(std::mt19937& random, float height = 1) {
    std::uniform_real_distribution<float> x(-RoomWidth / 2, RoomWidth / 2);
    std::uniform_real_distribution<float> z(-RoomLength / 2, RoomLength / 2);
    return {x(random), height, z(random)};
}

/// 200 boxes, spheres and capsules, scattered over a room of 11 by 21.
void MakeRoom() {
    // A fixed seed gives the quor and peer runs the same room, provided that the order of the
    // draws below stays as it is.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> size(0.2f, 0.8f);
    for (int i = 0; i < RoomColliders; ++i) {
        const auto object = engine::SceneObject::Create("Prop");
        object->GetTransform()->SetPosition(Somewhere(random));
        // Cycling by the index gives 67 boxes, 67 spheres and 66 capsules. Halving the draw makes
        // the radii 0.1 to 0.4.
        switch (i % 3) {
            case 0: object->AddComponent<engine::BoxCollider>()->SetSize({size(random), 2, size(random)}); break;
            case 1: object->AddComponent<engine::SphereCollider>()->SetRadius(size(random) / 2); break;
            default: object->AddComponent<engine::CapsuleCollider>()->SetRadius(size(random) / 2); break;
        }
    }
}

struct RayBatch {
    std::vector<Vector3> Origins;
    std::vector<Vector3> Directions;

    // Origins and Directions are parallel, one ray to an index. A direction is (cos a, 0, sin a),
    // so it has length 1 and the casts' factor of 30 is a true distance, longer than the room's
    // diagonal of about 23.7.
    RayBatch() {
        std::mt19937 random(11);
        std::uniform_real_distribution<float> angle(0, 2 * engine::Pi);
        for (int i = 0; i < Rays; ++i) {
            Origins.push_back(Somewhere(random));
            const float a = angle(random);
            Directions.emplace_back(std::cos(a), 0, std::sin(a));
        }
    }
};

// Ends every benchmark here, so that the next one does not build its room among the objects of the
// last.
void TearDown() {
    engine::Scene::UnloadAll();
    engine::FrameLoop::RequestRelease();
}

// The game's world never pairs its objects, so their proxies carry an empty filter mask, which Bullet's stock
// callbacks read as "meets nothing": a peer that kept their filter would walk the broadphase and test no shape. The
// peers' callbacks meet every object of the room, as the game's queries do with the default layers.

/// Bullet's stock nearest-hit ray callback, meeting every object.
struct NearestRay : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
};

void RayCastQuor(benchmark::State& state) {
    MakeRoom();
    const RayBatch rays;
    engine::RaycastHit hit;
    const engine::QueryFilter filter;
    int hits = 0;
    // An untimed pass over the same rays. Its hit count can be held against the peer's to see that
    // both sides answer alike, and whatever the first casts allocate falls before the counter
    // starts.
    for (int i = 0; i < Rays; ++i)
        hits += engine::Physics::Raycast(rays.Origins[i], rays.Directions[i], 30, filter, hit);
    state.counters["hits"] = hits;
    const AllocationCounter allocations;
    for (auto _ : state) {
        for (int i = 0; i < Rays; ++i)
            benchmark::DoNotOptimize(engine::Physics::Raycast(rays.Origins[i], rays.Directions[i], 30, filter, hit));
    }
    // A plain total over all iterations, not an average per iteration.
    state.counters["allocations"] = static_cast<double>(allocations.Count());
    TearDown();
}

void RayCastPeer(benchmark::State& state) {
    MakeRoom();
    const RayBatch rays;
    auto& physics = engine::PhysicsWorld::Get();
    // The rays below go straight to Bullet and not through engine::Physics, so the world has to be
    // synced by hand after the room is made and before the first cast.
    physics.Sync();
    btCollisionWorld& world = physics.World();
    const auto cast = [&](int i) {
        const btVector3 from = engine::ToBullet(rays.Origins[i]);
        const btVector3 to = engine::ToBullet(rays.Origins[i] + rays.Directions[i] * 30.0f);
        // A new callback for each ray, because it keeps the closest fraction found so far and
        // would turn down farther hits of the next ray. Its object stays null on a miss, which is
        // what the hit count tests.
        NearestRay result(from, to);
        world.rayTest(from, to, result);
        return result.m_collisionObject;
    };
    int hits = 0;
    for (int i = 0; i < Rays; ++i) hits += cast(i) != nullptr;
    state.counters["hits"] = hits;
    for (auto _ : state) {
        for (int i = 0; i < Rays; ++i) benchmark::DoNotOptimize(cast(i));
    }
    TearDown();
}

/// Each frame every controller steps towards one side and back in the next, so the crowd stays put.
void ControllerMoveQuor(benchmark::State& state) {
    MakeRoom();
    std::mt19937 random(5);
    std::vector<Ref<engine::CharacterController>> walkers;
    for (int i = 0; i < Controllers; ++i) {
        const auto object = engine::SceneObject::Create("Walker");
        // The walker stands at height 0 and its centre is raised by 1, which puts the capsule
        // where the peer places its own, at height 1. Both sides seed with 5, so x and z agree
        // too.
        object->GetTransform()->SetPosition(Somewhere(random, 0));
        const auto walker = object->AddComponent<engine::CharacterController>();
        walker->SetRadius(0.3f);
        walker->SetCenter({0, 1, 0});
        walkers.push_back(walker);
    }
    float side = 1;
    // Ten untimed frames let first-time allocations happen before the counter starts. The number
    // is even, so the steps cancel out in open space and side is back at 1.
    for (int frame = 0; frame < 10; ++frame) {
        side = -side;
        for (const auto& walker : walkers) walker->Move({0.05f * side, 0, 0.05f * side});
    }
    const AllocationCounter allocations;
    int64_t met = 0;
    for (auto _ : state) {
        side = -side;
        for (const auto& walker : walkers)
            met += walker->Move({0.05f * side, 0, 0.05f * side}) != engine::CollisionFlags::None;
    }
    state.counters["allocations"] = static_cast<double>(allocations.Count());
    // The average number of walkers per frame whose move touched something, from 0 to 100.
    state.counters["met"] = static_cast<double>(met) / static_cast<double>(state.iterations());
    TearDown();
}

/// Bullet's stock sweep callback, meeting every object but the walker's own capsule.
struct SweepPastSelf : btCollisionWorld::ClosestConvexResultCallback {
    SweepPastSelf(const btCollisionObject* self, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), Self(self) {}
    // The walkers are in the world that they sweep, so without this test each would hit its own
    // capsule at the start. Bullet keeps the collision object in the proxy's m_clientObject. Other
    // walkers still count as obstacles.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_clientObject != Self; }
    const btCollisionObject* Self;
};

/// The same collide-and-slide, written straight on Bullet's sweeps.
void ControllerMovePeer(benchmark::State& state) {
    MakeRoom();
    auto& physics = engine::PhysicsWorld::Get();
    physics.Sync();
    btCollisionWorld& world = physics.World();
    std::mt19937 random(5);
    // Bullet's height leaves out the round ends: 1.4 plus twice 0.3 makes 2 in all, from 0 to 2
    // when centred at height 1. All walkers share this shape, so it must outlive them.
    btCapsuleShape capsule(0.3f, 1.4f);
    std::vector<std::unique_ptr<btCollisionObject>> walkers;
    for (int i = 0; i < Controllers; ++i) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&capsule);
        const Vector3 at = Somewhere(random, 1);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), engine::ToBullet(at)));
        // Shape and transform are set first, because Bullet works out the object's bounds from
        // them here. The world keeps a bare pointer; the vector owns the object.
        world.addCollisionObject(object.get());
        walkers.push_back(std::move(object));
    }
    // The gap kept in front of a surface. Each sweep looks this much farther than the motion, and
    // the travel is cut back by the same amount.
    constexpr btScalar skin = 0.02f;
    float side = 1;
    int64_t met = 0;
    for (auto _ : state) {
        side = -side;
        for (const auto& walker : walkers) {
            btVector3 position = walker->getWorldTransform().getOrigin();
            btVector3 motion(0.05f * side, 0, 0.05f * side);
            for (int slide = 0; slide < engine::CharacterController::MaxSlides; ++slide) {
                const btScalar length = motion.length();
                // Nothing worth moving is left, as after a head-on hit, and the division below
                // would fail on a zero length.
                if (length < 1e-6f) break;
                const btVector3 direction = motion / length;
                const btTransform from(btQuaternion::getIdentity(), position);
                const btTransform to(btQuaternion::getIdentity(), position + direction * (length + skin));
                SweepPastSelf result(walker.get(), from.getOrigin(), to.getOrigin());
                world.convexSweepTest(&capsule, from, to, result);
                // Counted on the first sweep alone, so a walker adds at most 1 per frame however
                // many surfaces it slides along.
                met += slide == 0 && result.hasHit();
                if (!result.hasHit()) {
                    position += motion;
                    break;
                }
                // A step of 0.05 on both axes is 0.0707 long and sweeps 0.0907. A hit at fraction
                // 0.5 allows 0.0454 - 0.02 = 0.0254 of travel; one at 0.1 comes out negative and
                // is clamped to 0, so the walker is not pushed backwards.
                const btScalar travel =
                    std::clamp(result.m_closestHitFraction * (length + skin) - skin, btScalar(0), length);
                position += direction * travel;
                motion -= direction * travel;
                // Takes out the part of the remaining motion that points into the surface. With
                // (0.03, 0, 0.03) left and a normal of (-1, 0, 0), into is -0.03 and the motion
                // becomes (0, 0, 0.03), along the wall. A motion already leading away is kept
                // whole.
                const btScalar into = motion.dot(result.m_hitNormalWorld);
                if (into < 0) motion -= result.m_hitNormalWorld * into;
            }
            walker->getWorldTransform().setOrigin(position);
            // The transform was written directly, so the bounds must be refreshed, or the sweeps
            // of the next walkers would look for this one at its old place.
            world.updateSingleAabb(walker.get());
        }
    }
    state.counters["met"] = static_cast<double>(met) / static_cast<double>(state.iterations());
    // The world outlives this function, so the objects must leave it before the vector frees them.
    for (const auto& walker : walkers) world.removeCollisionObject(walker.get());
    TearDown();
}

/// 20 obstacles in staggered rows across a room of 11 by 21, and the mesh built around them.
Ref<engine::NavMesh> MakeNavMesh() {
    for (int i = 0; i < 20; ++i) {
        const int row = i / 4;
        const int column = i % 4;
        const auto object = engine::SceneObject::Create("Obstacle");
        // Five rows of four, 2.5 apart in x and 4 in z, with odd rows shifted by 1.25. Obstacle 6
        // is in row 1, column 2, at x = -3.75 + 5 + 1.25 = 2.5 and z = -4.
        object->GetTransform()->SetPosition({-3.75f + 2.5f * static_cast<float>(column) + (row % 2 ? 1.25f : 0.0f), 0,
                                             -8 + 4 * static_cast<float>(row)});
        const auto obstacle = object->AddComponent<engine::NavMeshObstacle>();
        obstacle->Size = {1.4f, 2, 1.4f};
        obstacle->Carve = true;
    }
    const engine::NavMeshFloor floor{{0, 0, 0}, {RoomWidth, RoomLength}};
    return engine::NavMesh::Build({}, std::span(&floor, 1));
}

// The ends lie beyond the first and last rows, at z -8 and 8, so a path has to get through all
// five.
constexpr Vector3 PathStart{-4.5f, 0, -10};
constexpr Vector3 PathEnd{4.5f, 0, 10};

void FindPathQuor(benchmark::State& state) {
    const auto started = std::chrono::steady_clock::now();
    const auto mesh = MakeNavMesh();
    // Includes creating the obstacles as well as building the mesh, since the clock starts before
    // MakeNavMesh.
    state.counters["buildMilliseconds"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    engine::NavMeshPath path;
    // An untimed search fills the path first; the timed ones reuse the same object.
    mesh->CalculatePath(PathStart, PathEnd, engine::NavMesh::AllAreas, path);
    state.counters["corners"] = static_cast<double>(path.Corners.size());
    const AllocationCounter allocations;
    for (auto _ : state)
        benchmark::DoNotOptimize(mesh->CalculatePath(PathStart, PathEnd, engine::NavMesh::AllAreas, path));
    state.counters["allocations"] = static_cast<double>(allocations.Count());
    TearDown();
}

void FindPathPeer(benchmark::State& state) {
    const auto mesh = MakeNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // The query works on the mesh without owning it, so the mesh reference must last until the
    // query is freed. 2048 caps its search nodes.
    query->init(&mesh->GetDetourMesh(), 2048);
    dtQueryFilter filter;
    const float extents[3] = {2, 4, 2};
    // These sizes must match the limits passed below: 512 polygons, and 256 corners of three
    // floats each. Allocated once, outside the timed loop.
    std::vector<dtPolyRef> polygons(512);
    std::vector<float> corners(256 * 3);
    for (auto _ : state) {
        dtPolyRef start = 0;
        dtPolyRef end = 0;
        float startPoint[3];
        float endPoint[3];
        // Detour reads three floats from the address of x, so Vector3 must keep x, y and z side by
        // side. The extents reach 2 to each side and 4 up and down from the point.
        query->findNearestPoly(&PathStart.x, extents, &filter, &start, startPoint);
        query->findNearestPoly(&PathEnd.x, extents, &filter, &end, endPoint);
        int count = 0;
        // Yields a corridor of polygons, not a line. The straight-path call then pulls the line
        // tight through the first count of them to get the corners.
        query->findPath(start, end, startPoint, endPoint, &filter, polygons.data(), &count, 512);
        int cornerCount = 0;
        query->findStraightPath(startPoint, endPoint, polygons.data(), count, corners.data(), nullptr, nullptr,
                                &cornerCount, 256);
        benchmark::DoNotOptimize(cornerCount);
    }
    dtFreeNavMeshQuery(query);
    TearDown();
}

} // namespace

// The part before the slash pairs a benchmark with its peer, so a filter on it runs both.
BENCHMARK(RayCastQuor)->Name("RayCast/quor");
BENCHMARK(RayCastPeer)->Name("RayCast/peer");
BENCHMARK(ControllerMoveQuor)->Name("ControllerMove/quor");
BENCHMARK(ControllerMovePeer)->Name("ControllerMove/peer");
BENCHMARK(FindPathQuor)->Name("FindPath/quor");
BENCHMARK(FindPathPeer)->Name("FindPath/peer");
