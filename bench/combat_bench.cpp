/*
 * Times reading one stat that carries six modifiers, once through AppliedStats and once through a
 * hash map of plain structs that folds the modifiers by hand. Both sides hold ten other stats of
 * 100 beside the one they read, and both are filled before the timed loop, so building them is not
 * measured. The AppliedStats side also reports how many allocations a single read makes.
 */
#include <string>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "combat/stats/applied_stats.h"
#include "support/allocations.h"

namespace {

using Mod = AppliedStatMod::ModType;
using Source = AppliedStatMod::ModSource;

/// Five modifiers of three kinds on one stat among ten.
constexpr std::pair<Mod, float> MODS[] = {
    {Mod::Add, 20}, {Mod::Multiply, 0.1f}, {Mod::MultiplySum, 0.5f}, {Mod::Add, -10}, {Mod::MultiplySum, 0.25f}};

void StatRead(benchmark::State& state) {
    const Ref<AppliedStats> stats = AppliedStats::CreateEmpty();
    for (int i = 0; i < 10; ++i) stats->Add(fmt::format("Stat{}", i), TunableValueRT(100));
    stats->ModifyStat(CoreUnitStat::Damage, Mod::Add, 100, Source::Gear);
    for (const auto& [mod, value] : MODS) stats->ModifyStat(CoreUnitStat::Damage, mod, value, Source::Gear);
    // Counted over one read outside the timed loop. No read comes before it, so whatever a first
    // read allocates is included.
    size_t allocations = 0;
    {
        const AllocationCounter counter;
        benchmark::DoNotOptimize(stats->GetFloat(CoreUnitStat::Damage));
        allocations = counter.Count();
    }
    for (auto _ : state) benchmark::DoNotOptimize(stats->GetFloat(CoreUnitStat::Damage));
    state.counters["allocations"] = static_cast<double>(allocations);
}

/// The same read on plain structs: a hash map to the stat, and the modifiers summed by kind.
struct PlainMod {
    int Kind; // 0 add, 1 multiply-sum, 2 multiply
    float Value;
};
struct PlainStat {
    float Base = 0;
    std::vector<PlainMod> Mods;
};

void StatReadPeer(benchmark::State& state) {
    std::unordered_map<std::string, PlainStat> stats;
    for (int i = 0; i < 10; ++i) stats[fmt::format("Stat{}", i)].Base = 100;
    // Indexing creates the entry with a base of 0, so the result comes from the modifiers alone.
    PlainStat& damage = stats["Damage"];
    damage.Mods = {{0, 100}, {0, 20}, {2, 0.1f}, {1, 0.5f}, {0, -10}, {1, 0.25f}};
    const std::string key = "Damage";
    for (auto _ : state) {
        const PlainStat& stat = stats.find(key)->second;
        float add = 0;
        float sum = 1;
        float product = 1;
        for (const PlainMod& mod : stat.Mods) {
            if (mod.Kind == 0) add += mod.Value;
            if (mod.Kind == 1) sum += mod.Value;
            if (mod.Kind == 2) product *= 1 + mod.Value;
        }
        // The order of the modifiers does not matter, as each kind is gathered first: (0 + 110) *
        // 1.75 * 1.1 = 211.75.
        benchmark::DoNotOptimize((stat.Base + add) * sum * product);
    }
}

} // namespace

BENCHMARK(StatRead)->Name("StatRead/quor");
BENCHMARK(StatReadPeer)->Name("StatRead/peer");
