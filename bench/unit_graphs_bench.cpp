#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_units.h"

#include "act/graph/act_condition.h"
#include "combat/act/unit_params.h"
#include "combat/enemies/mob_data.h"
#include "combat/enemies/targeting_behaviour.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/health/hit_reaction_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/hit_params.h"
#include "combat/units/hits/so_hit.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "support/allocations.h"
#include "support/content.h"

namespace {

constexpr int Units = 30;

Vector3 PlaceOf(int unit) {
    return {static_cast<float>(unit % 6) * 2, 0, static_cast<float>(unit / 6) * 2};
}

Ref<CombatUnit> MakeUnit(int id) {
    const Ref<CombatUnit> unit = bench::MakeUnit<CombatUnit>("Unit", id, Team::TeamB, 100, true);
    unit->GetTransform()->SetPosition(PlaceOf(id - 1));
    return unit;
}

/// Each of 30 units judges, as its graphs do in every frame: is its target within 5, was the last hit a crit or a
/// death blow, is it above half health, and is the target within 45 degrees of its facing.
void UnitGraphs(benchmark::State& state) {
    std::vector<Ref<CombatUnit>> units;
    for (int i = 0; i < Units; ++i) units.push_back(MakeUnit(i + 1));
    // Held as the trees hold them, so that no call converts them.
    std::vector<Ref<ActParams>> params;
    std::vector<Ref<ActParams>> hits;
    const Ref<SOHit> hit = New<SOHit>();
    for (int i = 0; i < Units; ++i) {
        units[i]->GetTargeting()->SetTarget(units[(i + 1) % Units]);
        params.push_back(New<UnitParams>(*units[i]));
        HitInstance::Apply(HitContext(*units[i]), *units[i], hit, HitLocation(*units[i]), [&](HitInstance& record) {
            if (i % 3 == 0) record.AddResult(HitResult::Crit);
            hits.push_back(New<HitParams>(*units[i], record));
        });
    }
    const auto condition = [](std::string_view source) { return Cast<ActCondition>(test::BuildAsset(source)); };
    const Ref<ActCondition> range = condition(R"({ FloatCondition: { LambdaA: { DistanceFloatLambda: {
        Position1: { MyPositionLambda: {} },
        Position2: { UnitPositionLambda: { Unit: { TargetUnitLambda: {} }, Position: { MyPositionLambda: {} } } } } },
        Operator: "LessThan", ConstantB: 5 } })");
    const Ref<ActCondition> result = condition("{ HitResultCondition: { Results: 544 } }");
    const Ref<ActCondition> health =
        condition("{ FloatCondition: { LambdaA: { CurrentHealthPercentFloatLambda: {} }, ConstantB: 50 } }");
    const Ref<ActCondition> angle = condition(R"({ AngleCondition: { From: { ForwardDirectionLambda: {} },
        To: { FromToDirectionLambda: { From: { MyPositionLambda: {} },
            To: { UnitPositionLambda: { Unit: { TargetUnitLambda: {} }, Position: { MyPositionLambda: {} } } } } },
        Operator: "LessThan", Degrees: 45, AbsoluteValue: true } })");

    const AllocationCounter allocations;
    int passed = 0;
    for (auto _ : state) {
        for (int i = 0; i < Units; ++i) {
            passed += range->Evaluate(params[i]) + result->Evaluate(hits[i]) + health->Evaluate(params[i]) +
                      angle->Evaluate(params[i]);
        }
    }
    benchmark::DoNotOptimize(passed);
    state.counters["allocations"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    params.clear();
    hits.clear();
    engine::Scene::UnloadAll();
    engine::FrameLoop::RequestRelease();
}

/// The same four tests on plain arrays.
struct PlainUnit {
    Vector3 Position{0};
    Vector3 Forward{0, 0, 1};
    int Target = 0;
    float Health = 100;
    float MaxHealth = 100;
    int Results = 0;
};

void UnitGraphsPeer(benchmark::State& state) {
    std::vector<PlainUnit> units(Units);
    for (int i = 0; i < Units; ++i) {
        units[i].Position = PlaceOf(i);
        units[i].Target = (i + 1) % Units;
        units[i].Results = i % 3 == 0 ? 1 << 9 : 1 << 1;
    }
    const float cosine = std::cos(45 * engine::Deg2Rad);
    int passed = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(units.data());
        for (const PlainUnit& unit : units) {
            const Vector3 to = units[unit.Target].Position - unit.Position;
            const float distance = std::sqrt(to.x * to.x + to.z * to.z);
            const float length = engine::Magnitude(to);
            const Vector3 direction = length >= 1e-5f ? to / length : to;
            passed += (distance < 5) + ((unit.Results & 544) != 0) + (unit.Health / unit.MaxHealth * 100 > 50) +
                      (engine::Dot(unit.Forward, direction) > cosine);
        }
    }
    benchmark::DoNotOptimize(passed);
}

} // namespace

// The game's tests are authored graphs: each node is a virtual call on a lambda object, which finds its unit through
// params whose kind is checked as it runs, and reads positions, facing and health through the unit's transform and
// components. The peer is the same four tests compiled into one loop over plain arrays: what it leaves out is the
// interpreting of content, which is why these graphs exist. Callgrind counts about 375 instructions for a unit's angle
// test and 188 for each of its tests of a number (its range and its health), spent in a virtual call and a checked
// reference at each node and the reads through the unit.
BENCHMARK(UnitGraphs)->Name("UnitGraphs/quor");
BENCHMARK(UnitGraphsPeer)->Name("UnitGraphs/peer");
