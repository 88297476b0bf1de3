// A query of the kind targeting asks: the enemies within range and a cone that the viewer can see, against the same
// tests and rays on plain structs and the collision library.

#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench_units.h"

#include "combat/space/unit_query.h"
#include "core/game_util.h"
#include "core/util/vector_util.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "support/allocations.h"

namespace {

constexpr int Units = 100;
constexpr float Range = 10;
constexpr float Arc = 90;
// Midway along the grid's 13.5-wide rows and 3 in front of the first, so the cone looks into the
// grid and the range cuts off its far rows.
const Vector3 Viewer{6.75f, 0, -3};
const Vector3 Eye = Viewer + Vector3{0, 0.7f, 0};
const Vector3 Forward{0, 0, 1};

// Ten units to a row, 1.5 apart: unit 37 stands at x 10.5, z 4.5.
Vector3 PlaceOf(int unit) {
    return {static_cast<float>(unit % 10) * 1.5f, 0, static_cast<float>(unit / 10) * 1.5f};
}

/// Two pillars among the units, on the layer that blocks sight.
void MakePillars() {
    // Each pillar is a unit cube centred at height 0.5, so it spans 0 to 1 and stands in the way
    // of sight lines at the eye's height of 0.7.
    for (const Vector3& at : {Vector3{4, 0.5f, 3}, Vector3{9, 0.5f, 5}}) {
        const auto pillar = engine::SceneObject::Create("Pillar");
        pillar->SetLayer(GameUtil::LAYER_INDEX_ROOMBOUNDS);
        pillar->GetTransform()->SetPosition(at);
        pillar->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    }
}

void UnitQueryQuor(benchmark::State& state) {
    MakePillars();
    UnitQuery::UnitList units;
    for (int i = 0; i < Units; ++i) {
        units.push_back(bench::MakeUnit<CombatUnit>("Unit", i + 1, Team::TeamB, 100, false));
        units.back()->GetTransform()->SetPosition(PlaceOf(i));
    }
    UnitQuery query(units);
    UnitQuery::UnitList found;
    // The filters are cleared and set again on each run, so setting them up is part of the
    // measured time.
    const auto run = [&] {
        query.Clear();
        query.SetEnemy(Team::TeamA);
        query.SetRadius(Range, Viewer);
        query.SetCone(Arc, Viewer, Forward);
        query.SetLOS(Eye, GameUtil::LAYER_ROOMBOUNDS);
        found.clear();
        query.Query(found, 0);
        return found.size();
    };
    run();
    const AllocationCounter allocations;
    size_t seen = 0;
    for (auto _ : state) seen += run();
    state.counters["allocations"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["found"] = static_cast<double>(seen) / static_cast<double>(state.iterations());
    engine::Scene::UnloadAll();
    engine::FrameLoop::RequestRelease();
}

/// The same filters on plain structs, and the same three rays for each unit in range and cone, in a collision world
/// of the pillars and the units' capsules, where the rays meet only the pillars' group.
void UnitQueryPeer(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    // Takes ownership of the shape. Shape and origin are set before the object joins the world,
    // because joining computes its bounds from both. The object's mask of -1 accepts every group,
    // which leaves the choice of what a ray meets to the ray's own mask.
    const auto add = [&](btCollisionShape* shape, Vector3 at, int group) {
        shapes.emplace_back(shape);
        auto& object = objects.emplace_back(std::make_unique<btCollisionObject>());
        object->setCollisionShape(shape);
        object->getWorldTransform().setOrigin(engine::ToBullet(at));
        world.addCollisionObject(object.get(), group, -1);
    };
    constexpr int Pillars = 1;
    constexpr int Capsules = 2;
    // Bullet takes half extents, so 0.5 matches the game side's size of 1.
    for (const Vector3& at : {Vector3{4, 0.5f, 3}, Vector3{9, 0.5f, 5}})
        add(new btBoxShape({0.5f, 0.5f, 0.5f}), at, Pillars);
    struct Plain {
        Vector3 Position;
        float Radius = 0.5f;
        bool Alive = true;
        int Team = 1;
    };
    std::vector<Plain> units(Units);
    for (int i = 0; i < Units; ++i) {
        units[static_cast<size_t>(i)].Position = PlaceOf(i);
        // The 0.8 is the height between the cap centres: with both radii the capsule is 1.8 tall,
        // and its centre at 0.9 puts its foot on the ground.
        add(new btCapsuleShape(0.5f, 0.8f), PlaceOf(i) + Vector3{0, 0.9f, 0}, Capsules);
    }
    world.updateAabbs();
    // The arc is the full angle, so a unit may lie up to 45 degrees to either side, a cosine of
    // about 0.707.
    const float cosine = std::cos(Arc / 2 * engine::Deg2Rad);
    const auto clear = [&](Vector3 target) {
        const btVector3 from = engine::ToBullet(Eye);
        const btVector3 to = engine::ToBullet(target);
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        result.m_collisionFilterMask = Pillars;
        world.rayTest(from, to, result);
        return !result.hasHit();
    };
    std::vector<const Plain*> found;
    found.reserve(Units);
    size_t seen = 0;
    for (auto _ : state) {
        found.clear();
        for (const Plain& unit : units) {
            if (!unit.Alive || unit.Team != 1) continue;
            const Vector3 to = unit.Position - Viewer;
            // The unit's radius extends the range to 10.5. Unit 54, 0.75 across and 10.5 ahead,
            // has a squared distance of 110.81 against 110.25 and just falls out.
            const float reach = Range + unit.Radius;
            if (to.x * to.x + to.z * to.z > reach * reach) continue;
            const float length = std::sqrt(to.x * to.x + to.z * to.z);
            // A unit standing on the viewer has no direction, so it skips the division and passes
            // the cone.
            if (length > 1e-5f && (to.x * Forward.x + to.z * Forward.z) / length < cosine) continue;
            const Vector3 center = unit.Position + Vector3{0, 0.7f, 0};
            const Vector3 side =
                Core::Util::NormalizedCopy(engine::Cross(Vector3{0, 1, 0}, center - Eye)) * unit.Radius;
            // The rays go to the unit's middle and to its two edges as seen from the eye. One
            // clear ray is enough and ends the test, so only a unit whose middle and first edge
            // are both blocked costs all three.
            if (clear(center) || clear(center + side) || clear(center - side)) found.push_back(&unit);
        }
        seen += found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = static_cast<double>(seen) / static_cast<double>(state.iterations());
    // The world is declared before the objects and so destroyed after them; they must leave it
    // here, or its destructor would reach into freed objects.
    for (const auto& object : objects) world.removeCollisionObject(object.get());
}

} // namespace

BENCHMARK(UnitQueryQuor)->Name("UnitQuery/quor");
BENCHMARK(UnitQueryPeer)->Name("UnitQuery/peer");
