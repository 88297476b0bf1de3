// The collision sweep of flying shots, against the same rays cast straight on the collision library.

#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <random>
#include <vector>

#include "combat/projectiles/projectile_context.h"
#include "combat/projectiles/projectile_trigger.h"
#include "core/game_util.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "support/allocations.h"

namespace {

constexpr int Shots = 150;
constexpr int Mobs = 30;
constexpr float RoomWidth = 11;
constexpr float RoomLength = 21;
/// A shot of the hero's kind: 0.2 wide, so two rays, 0.8 long, a frame of flight at 20 per second.
constexpr float Width = 0.2f;
constexpr float Length = 0.8f;
constexpr float Step = 20.0f / 60;

Vector3 Somewhere(std::mt19937& random, float height) {
    std::uniform_real_distribution<float> x(-RoomWidth / 2, RoomWidth / 2);
    std::uniform_real_distribution<float> z(-RoomLength / 2, RoomLength / 2);
    return {x(random), height, z(random)};
}

/// Mobs' hit boxes and the room's four walls, all on layers that the shots meet.
void MakeRoom() {
    std::mt19937 random(3);
    for (int i = 0; i < Mobs; ++i) {
        const auto mob = engine::SceneObject::Create("Mob");
        mob->SetLayer(GameUtil::LAYER_INDEX_HITENEMY);
        mob->GetTransform()->SetPosition(Somewhere(random, 0.7f));
        mob->AddComponent<engine::CapsuleCollider>()->SetRadius(0.5f);
    }
    const Vector3 walls[] = {
        {0, 0.5f, RoomLength / 2}, {0, 0.5f, -RoomLength / 2}, {RoomWidth / 2, 0.5f, 0}, {-RoomWidth / 2, 0.5f, 0}};
    for (const Vector3& at : walls) {
        const auto wall = engine::SceneObject::Create("Wall");
        wall->SetLayer(GameUtil::LAYER_INDEX_ROOMBOUNDS);
        wall->GetTransform()->SetPosition(at);
        wall->AddComponent<engine::BoxCollider>()->SetSize(at.x == 0 ? Vector3{RoomWidth, 1, 0.5f}
                                                                     : Vector3{0.5f, 1, RoomLength});
    }
}

struct Flight {
    Vector3 Previous;
    Vector3 Forward;
    Vector3 Right;
};

std::vector<Flight> Flights() {
    std::mt19937 random(13);
    std::uniform_real_distribution<float> angle(0, 2 * engine::Pi);
    std::vector<Flight> flights;
    for (int i = 0; i < Shots; ++i) {
        const float a = angle(random);
        const Vector3 forward{std::cos(a), 0, std::sin(a)};
        flights.push_back({Somewhere(random, 1), forward, {forward.z, 0, -forward.x}});
    }
    return flights;
}

void TearDown() {
    engine::Scene::UnloadAll();
    engine::FrameLoop::RequestRelease();
}

void ProjectileSweepQuor(benchmark::State& state) {
    MakeRoom();
    const std::vector<Flight> flights = Flights();
    const ProjectileContext context;
    const int32_t mask = GameUtil::LAYER_ENEMY | GameUtil::LAYER_ROOMBOUNDS;
    engine::RaycastHit hit;
    // A flight works out its band's rays once, as the peer does.
    const CollisionTrigger::SweepBand band(Width);
    const auto sweep = [&](const Flight& flight) {
        return CollisionTrigger::ProjectileCollisionChecks(false, context, hit, mask, band, Length, flight.Forward,
                                                           flight.Right, flight.Previous, Step);
    };
    sweep(flights[0]);
    const AllocationCounter allocations;
    for (auto _ : state) {
        for (const Flight& flight : flights) benchmark::DoNotOptimize(sweep(flight));
    }
    state.counters["allocations"] = static_cast<double>(allocations.Count());
    TearDown();
}

/// Bullet's stock nearest-hit ray callback, meeting the layers of the mask. The game's world never pairs its objects,
/// so their proxies carry an empty filter mask, which the stock test would read as "meets nothing"; each proxy's group
/// is its layer's bit.
struct NearestRayOnLayers : btCollisionWorld::ClosestRayResultCallback {
    NearestRayOnLayers(const btVector3& from, const btVector3& to, int32_t layers)
        : ClosestRayResultCallback(from, to), Layers(layers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (proxy->m_collisionFilterGroup & Layers) != 0;
    }
    int32_t Layers;
};

/// The same band: rays across it from half a length behind, the nearest hit kept, on plain numbers.
void ProjectileSweepPeer(benchmark::State& state) {
    MakeRoom();
    const std::vector<Flight> flights = Flights();
    auto& physics = engine::PhysicsWorld::Get();
    physics.Sync();
    btCollisionWorld& world = physics.World();
    const int rays = static_cast<int>(std::ceil(Width / CollisionTrigger::MIN_RAYCAST_GAP));
    const int32_t mask = GameUtil::LAYER_ENEMY | GameUtil::LAYER_ROOMBOUNDS;
    for (auto _ : state) {
        for (const Flight& flight : flights) {
            const Vector3 origin = flight.Previous - flight.Forward * (Length / 2) - flight.Right * (Width / 2);
            float nearest = 1;
            for (int i = 0; i <= rays; ++i) {
                const Vector3 from = origin + flight.Right * (Width / rays * static_cast<float>(i));
                const btVector3 a = engine::ToBullet(from);
                const btVector3 b = engine::ToBullet(from + flight.Forward * (Length + Step));
                NearestRayOnLayers result(a, b, mask);
                world.rayTest(a, b, result);
                if (result.hasHit()) nearest = std::min(nearest, result.m_closestHitFraction);
            }
            benchmark::DoNotOptimize(nearest);
        }
    }
    TearDown();
}

} // namespace

BENCHMARK(ProjectileSweepQuor)->Name("ProjectileSweep/quor");
BENCHMARK(ProjectileSweepPeer)->Name("ProjectileSweep/peer");
