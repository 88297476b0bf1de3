/*
 * Times the engine's particles, trails and pooled effects against plainer ways of doing similar
 * work. The first pair steps whole frames of a scene with 500 particles and 20 moving trails, and
 * its peer updates arrays of the same sizes. The second pair takes its template from MakeSpark and
 * puts 100 effects at the same places, once through FXManager and once by instantiating and
 * destroying copies. The engine's benchmarks drop their own references before they unload the
 * scene and request a release.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/base/random.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/trail_renderer.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "fx/effects/fx_manager.h"
#include "support/allocations.h"

namespace {

constexpr int Systems = 10;
// With 10 systems the rate below comes to 500 / 10 / 2 = 25 a second, and over a life of 2 seconds
// that keeps about 50 particles alive in each.
constexpr float Lifetime = 2.0f;
/// Enough a second for 500 living particles in all.
constexpr float Rate = 500.0f / Systems / Lifetime;
constexpr int Trails = 20;
constexpr float FrameSeconds = 1.0f / 60;

// A point on a circle of radius 5 about the origin. Each index starts one radian further round,
// and each frame adds 0.05 radians, an arc of 0.25, so a trail's object moves on every step. The
// spawning benchmarks pass frame 0 for fixed places.
Vector3 OnCircle(int index, int frame) {
    const float angle = static_cast<float>(index) + static_cast<float>(frame) * 0.05f;
    return {std::cos(angle) * 5.0f, 0.0f, std::sin(angle) * 5.0f};
}

void Particles(benchmark::State& state) {
    for (int i = 0; i < Systems; ++i) {
        const auto system = engine::SceneObject::Create("Sparks")->AddComponent<engine::ParticleSystem>();
        system->StartLifetime = Lifetime;
        system->RateOverTime = Rate;
        system->StartSpeed = engine::MinMaxCurve(1, 3);
        system->ColorOverLifetimeEnabled = true;
        system->ColorOverLifetime = engine::MinMaxGradient(Color::White);
    }
    std::vector<Ref<engine::TrailRenderer>> trails;
    for (int i = 0; i < Trails; ++i) {
        trails.push_back(engine::SceneObject::Create("Trail")->AddComponent<engine::TrailRenderer>());
        trails.back()->Time = 0.5f;
    }
    int frame = 0;
    const auto step = [&] {
        ++frame;
        for (int i = 0; i < Trails; ++i)
            trails[static_cast<size_t>(i)]->GetTransform()->SetPosition(OnCircle(i, frame));
        engine::FrameLoop::Step(FrameSeconds);
    };
    // 180 frames are 3 seconds, longer than a particle's 2 and a trail's 0.5, so births and deaths
    // balance before anything is timed or counted.
    for (int warm = 0; warm < 180; ++warm) step();

    const AllocationCounter allocations;
    for (auto _ : state) step();
    // The total over all timed frames, not a figure per frame.
    state.counters["allocations"] = static_cast<double>(allocations.Count());
    int living = 0;
    for (const auto& system : engine::FindObjectsOfType<engine::ParticleSystem>()) living += system->ParticleCount();
    state.counters["particles"] = living;
    state.counters["trail points"] = trails.front()->PositionCount();

    trails.clear();
    engine::Scene::UnloadAll();
    engine::FrameLoop::RequestRelease();
}

/// The same work on plain arrays: age, move and replace 500 particles, and keep 20 trails of timed points.
void PlainParticles(benchmark::State& state) {
    struct Point {
        Vector3 Position;
        Vector3 Velocity;
        Color Tint;
        float Age = 0;
    };
    struct TrailPoint {
        Vector3 Position;
        double Birth = 0;
    };
    engine::RandomGenerator random(1);
    std::vector<Point> points(500);
    // Random ages spread the deaths over the whole lifetime; with equal ages all 500 would be
    // replaced in the same frame. The fixed seed repeats the same sequence in each run.
    for (Point& point : points) point.Age = random.Range(0.0f, Lifetime);
    std::vector<std::vector<TrailPoint>> trails(Trails);
    double now = 0;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        now += FrameSeconds;
        for (Point& point : points) {
            point.Age += FrameSeconds;
            // A dead particle is overwritten in place, so the array stays at 500 and does not
            // allocate.
            if (point.Age >= Lifetime) point = {{}, random.OnUnitSphere() * random.Range(1.0f, 3.0f), Color::White, 0};
            point.Position += point.Velocity * FrameSeconds;
            // Both ends are white, as in the engine's gradient, so the blend costs its time
            // without changing the colour.
            point.Tint = Lerp(Color::White, Color::White, point.Age / Lifetime);
        }
        for (int i = 0; i < Trails; ++i) {
            std::vector<TrailPoint>& trail = trails[static_cast<size_t>(i)];
            // Old points go before the new one is added, so at 60 frames a second a trail settles
            // at about 30 points.
            std::erase_if(trail, [&](const TrailPoint& point) { return now - point.Birth >= 0.5; });
            trail.push_back({OnCircle(i, frame), now});
        }
        benchmark::DoNotOptimize(points.data());
        benchmark::DoNotOptimize(trails.data());
    }
}

/// A hit spark as an effect template carries it: a burst of particles and a short trail.
Ref<engine::SceneObject> MakeSpark() {
    const auto spark = engine::SceneObject::CreateDormant("Spark", TypeOf<engine::Transform>());
    const auto system = spark->AddComponent<engine::ParticleSystem>();
    // Without looping or a steady rate, the burst of 8 at time 0 is the sole source of particles.
    system->Loop = false;
    system->RateOverTime = 0.0f;
    system->Bursts = {engine::ParticleBurst{.Time = 0, .Count = 8}};
    system->StartLifetime = 0.3f;
    engine::SceneObject::Create("Streak", spark->GetTransform())->AddComponent<engine::TrailRenderer>();
    return spark;
}

constexpr int Spawns = 100;

/// Spawns and stops 100 effects from the pool, which hands the same instances out again.
void SpawnPooled(benchmark::State& state) {
    const Ref<engine::SceneObject> spark = MakeSpark();
    std::vector<Ref<Core::FXInstance>> live(Spawns);
    const auto round = [&] {
        for (int i = 0; i < Spawns; ++i)
            live[static_cast<size_t>(i)] = Core::FXManager::Spawn(spark, OnCircle(i, 0), Quaternion(), nullptr, false);
        // Stopping begins after all 100 are spawned, so the pool has to supply 100 effects at once
        // rather than one again and again.
        for (const Ref<Core::FXInstance>& instance : live) instance->Stop(true);
    };
    // An untimed first round fills the pool, so the loop and the allocation count see reuse rather
    // than first creation.
    round();
    const AllocationCounter allocations;
    for (auto _ : state) round();
    state.counters["allocations"] = static_cast<double>(allocations.Count());
    live.clear();
    engine::Scene::UnloadAll();
    engine::FrameLoop::RequestRelease();
}

/// Makes the 100 effects from the template and destroys them again.
void SpawnFromTemplate(benchmark::State& state) {
    const Ref<engine::SceneObject> spark = MakeSpark();
    const Ref<engine::Transform> root = engine::SceneObject::Create("Effects")->GetTransform();
    std::vector<Ref<engine::SceneObject>> live(Spawns);
    for (auto _ : state) {
        for (int i = 0; i < Spawns; ++i) {
            live[static_cast<size_t>(i)] = Instantiate(spark, root);
            live[static_cast<size_t>(i)]->GetTransform()->SetPosition(OnCircle(i, 0));
        }
        // Destruction is part of the timed round, as stopping is in the pooled one. The array
        // keeps its references until the next round overwrites them, or until the clear below.
        for (const Ref<engine::SceneObject>& object : live) DestroyImmediate(object);
    }
    live.clear();
    engine::Scene::UnloadAll();
    engine::FrameLoop::RequestRelease();
}
} // namespace

// The part of a name before the slash joins a pair: quor is the engine's side and peer the one it
// is measured against.
BENCHMARK(Particles)->Name("Particles/quor");
BENCHMARK(PlainParticles)->Name("Particles/peer");
BENCHMARK(SpawnPooled)->Name("FXSpawn/quor");
BENCHMARK(SpawnFromTemplate)->Name("FXSpawn/peer");
