#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "combat/enemies/movement/move_manager.h"
#include "combat/space/circle_world_collider.h"
#include "core/services/director.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/allocations.h"

namespace {

/// A pillar on every tile from -11 to 11, so that every candidate of the search is tried and refused: the worst case
/// of a search over a band of 0 to 10.
struct BlockedBand {
    BlockedBand() {
        for (int x = -11; x <= 11; ++x) {
            for (int z = -11; z <= 11; ++z) Add({static_cast<float>(x), 0, static_cast<float>(z)}, 0.5f);
        }
    }
    ~BlockedBand() {
        for (const Ref<engine::SceneObject>& object : Objects) engine::DestroyImmediate(object);
    }
    void Add(Vector3 position, float radius) {
        const auto object = engine::SceneObject::Create("Pillar");
        object->GetTransform()->SetPosition(position);
        object->AddComponent<CircleWorldCollider>();
        Objects.push_back(object);
        Circles.push_back({Vector2{position.x, position.z}, radius});
    }

    struct Circle {
        Vector2 Position;
        float Radius;
    };
    std::vector<Ref<engine::SceneObject>> Objects;
    std::vector<Circle> Circles;
};

constexpr float SearchRadius = 0.5f;

void FindPositionQuor(benchmark::State& state) {
    const BlockedBand band;
    const MoveSearch search{.Position = {0, 0}, .Radius = SearchRadius, .Mask = MoveCollision::Wall};
    Vector2 found;
    const AllocationCounter allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MoveManager::FindPosition({0, 0}, {0, 1}, 0, 10, 360, true, search, found));
    }
    state.counters["allocations"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

/// The same rings and candidates by a plain loop over a flat list of circles.
void FindPositionPeer(benchmark::State& state) {
    const BlockedBand band;
    for (auto _ : state) {
        bool free = false;
        const float outer = 10 - 0.01f;
        const int rings = static_cast<int>(std::lround(outer / SearchRadius + 0.5f));
        for (int i = 0; i <= rings && !free; ++i) {
            const float radius = outer * static_cast<float>(i) / static_cast<float>(rings);
            const float step = radius < SearchRadius ? 360 : 2 * std::asin(SearchRadius / radius) / engine::Deg2Rad;
            for (float angle = 0; angle < 180 && !free; angle += step) {
                for (const float side : {1.0f, -1.0f}) {
                    const float a = side * angle * engine::Deg2Rad;
                    const Vector2 point{-std::sin(a) * radius, std::cos(a) * radius};
                    bool blocked = false;
                    for (const BlockedBand::Circle& circle : band.Circles) {
                        const float reach = circle.Radius + SearchRadius - 0.01f;
                        const Vector2 d = point - circle.Position;
                        if (d.x * d.x + d.y * d.y < reach * reach) blocked = true;
                    }
                    free = !blocked;
                    if (free || angle == 0) break;
                }
                if (radius < SearchRadius) break;
            }
        }
        benchmark::DoNotOptimize(free);
    }
}

} // namespace

BENCHMARK(FindPositionQuor)->Name("FindPosition/quor");
BENCHMARK(FindPositionPeer)->Name("FindPosition/peer");
