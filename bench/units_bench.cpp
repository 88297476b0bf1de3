#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_units.h"

#include "combat/enemies/ai_tree_behaviour.h"
#include "combat/enemies/mob_data.h"
#include "combat/enemies/targeting_behaviour.h"
#include "combat/processes/so_hit_effect.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/health/hit_reaction_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/so_hit.h"
#include "engine/reflect/register.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "support/allocations.h"

namespace {

constexpr float FrameSeconds = 1.0f / 60;

/// Changes the taker's health by a fixed amount, as the health effects do.
class BenchHealthEffect : public SOHitEffect {
    QUOR_TYPE(BenchHealthEffect);

public:
    bool IsHostile() const override { return Amount < 0; }
    int Priority() const override { return Order; }
    void Apply(HitInstance& hit) override {
        float change = 0;
        hit.Taker()->GetHealth()->HealthChanged(Amount, true, change, &hit);
        hit.AddResultDeltaHP(change, Amount);
    }

    float Amount = 0;
    int Order = 0;
};

Ref<BenchHealthEffect> Effect(float amount, int order) {
    const Ref<BenchHealthEffect> effect = New<BenchHealthEffect>();
    effect->Amount = amount;
    effect->Order = order;
    return effect;
}

void HitApply(benchmark::State& state) {
    const Ref<CombatUnit> giver = bench::MakeUnit<CombatUnit>("Giver", 1, Team::TeamA, 1000000);
    const Ref<CombatUnit> taker = bench::MakeUnit<CombatUnit>("Taker", 2, Team::TeamB, 1000000);
    const Ref<SOHit> hit = New<SOHit>();
    hit->SetEffects({Effect(-2, 5000), Effect(1, 0), Effect(1, 0)});
    const HitContext context(*giver);
    const HitLocation location;
    for (int i = 0; i < 100; ++i) HitInstance::Apply(context, *taker, hit, location);

    const AllocationCounter allocations;
    for (auto _ : state) HitInstance::Apply(context, *taker, hit, location);
    state.counters["allocations"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    engine::DestroyImmediate(giver->GetSceneObject());
    engine::DestroyImmediate(taker->GetSceneObject());
}

/// The same hit on plain structs: sorted effects that change a health and an armour.
struct PlainUnit {
    float Health = 1000000;
    float Armour = 0;
};
struct PlainEffect {
    float Amount;
    int Priority;
};
struct PlainHit {
    std::vector<PlainEffect> Effects;
    float Delta = 0;
};

void HitApplyPeer(benchmark::State& state) {
    PlainUnit taker;
    const std::vector<PlainEffect> source = {{-2, 5000}, {1, 0}, {1, 0}};
    PlainHit hit;
    hit.Effects.reserve(source.size());
    for (auto _ : state) {
        hit.Effects.assign(source.begin(), source.end());
        hit.Delta = 0;
        std::stable_sort(hit.Effects.begin(), hit.Effects.end(),
                         [](const PlainEffect& a, const PlainEffect& b) { return a.Priority < b.Priority; });
        for (const PlainEffect& effect : hit.Effects) {
            const float before = taker.Health;
            taker.Health = std::clamp(taker.Health + effect.Amount, 0.0f, 1000000.0f);
            hit.Delta += taker.Health - before;
        }
        benchmark::DoNotOptimize(hit.Delta);
    }
}

constexpr int RegistryUnits = 50;

void UnitRegistry(benchmark::State& state) {
    const auto host = engine::SceneObject::Create("Registry");
    const Ref<CombatUnitManager> manager = host->AddComponent<CombatUnitManager>();
    for (int i = 0; i < RegistryUnits; ++i) {
        const Ref<CombatUnit> unit = bench::MakeUnit<SimulatedUnit>("Unit", UnitManager::GetNextUnitID(),
                                                                    i % 2 == 0 ? Team::TeamA : Team::TeamB, 1000000);
        unit->GetTransform()->SetPosition({static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});
        manager->AddUnit(unit);
    }
    for (int frame = 0; frame < 30; ++frame) engine::FrameLoop::Step(FrameSeconds);
    for (auto _ : state) engine::FrameLoop::Step(FrameSeconds);
    engine::Scene::UnloadAll();
    engine::FrameLoop::RequestRelease();
}

/// The same pass on plain structs: a rotating start over a list with a virtual update and a shared budget.
struct PlainAgent {
    virtual ~PlainAgent() = default;
    virtual void UpdateAI(int& tokens) {
        if (slice > 0) {
            --slice;
        } else if (tokens >= 2) {
            --tokens;
            slice = 10;
            float best = 1e30f;
            for (const PlainAgent* other : *all) {
                if (other->team == team) continue;
                const float dx = other->x - x;
                const float dz = other->z - z;
                best = std::min(best, dx * dx + dz * dz);
            }
            target = best;
        }
    }
    const std::vector<PlainAgent*>* all = nullptr;
    float x = 0, z = 0, target = 0;
    int team = 0, slice = 0;
};

void UnitRegistryPeer(benchmark::State& state) {
    std::vector<PlainAgent> agents(RegistryUnits);
    std::vector<PlainAgent*> list;
    for (int i = 0; i < RegistryUnits; ++i) {
        agents[static_cast<size_t>(i)] = {};
        agents[static_cast<size_t>(i)].team = i % 2;
        agents[static_cast<size_t>(i)].x = static_cast<float>(i % 10);
        agents[static_cast<size_t>(i)].z = static_cast<float>(i / 10);
        list.push_back(&agents[static_cast<size_t>(i)]);
    }
    for (PlainAgent& agent : agents) agent.all = &list;
    size_t start = 0;
    for (auto _ : state) {
        int tokens = 10;
        start = (start + 1) % list.size();
        for (size_t k = 0; k < list.size(); ++k) list[(start + k) % list.size()]->UpdateAI(tokens);
        benchmark::DoNotOptimize(tokens);
    }
}

} // namespace

QUOR_REGISTER(BenchHealthEffect) {}

// The peer sorts three numbers and adds them to a health. The game's hit also takes a pooled hit record, asks the
// giver's hit modifiers and the taker's receivers and running processes (found among the units' shared components),
// rolls the taker's dodge from its stats, checks immunity and interrupt priorities, routes the hit to its listeners,
// tells the health bar, and places the hit effect's point and runs its trees: work the peer leaves out. Callgrind
// counts about 1,940 instructions a hit, and 495 for the peer's. A shot's hit in the 25-mob battle takes about 2,830
// without its bar (4,000 with its trigger and flash): the hero's upgrades modify it, the taker's health weighs its
// change modifiers, its damage reads three of the shot's stats, and the params that tell the taker's trees of it are
// set up, new when all eight of the unit's kept ones are still held.
BENCHMARK(HitApply)->Name("HitApply/quor");
BENCHMARK(HitApplyPeer)->Name("HitApply/peer");
// The peer's agents are structs in one array, scored by one squared distance. The game's side steps the engine's
// frame: the update and late-update passes of every unit's behaviours (the hit box kept upright and the processes'
// passes among them), and nine full looks that score each enemy candidate as targeting does, with its validity, range
// by both units' extents, the blacklist, priority weights, and the sticky and allies-targeting terms, every position
// read through a transform. Of its 61,100 instructions a frame (callgrind) the looks take about 36 k, and the
// behaviours' passes most of the rest.
BENCHMARK(UnitRegistry)->Name("UnitRegistry/quor");
BENCHMARK(UnitRegistryPeer)->Name("UnitRegistry/peer");
