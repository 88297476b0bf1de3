/*
 * Turns a designed encounter into concrete waves by sharing a cost budget among spawner roles and
 * finding at most one kind of mob for each. An encounter is chosen first and its waves are then
 * built in order; each wave groups the spawners by role, weighs the roles, finds their mobs,
 * counts how many the budget pays for and hands them to drawn spawners. Each step reads what the
 * one before left in the wave's roles and unused budget, so their order is fixed. The draws made
 * here all go through one seeded helper, so adding or moving one can change those after it.
 */
#include "rooms/encounters/applied_encounter.h"

#include <algorithm>
#include <cmath>

#include "combat/enemies/mob_data.h"
#include "core/options/quor_debug_options.h"
#include "core/util/util.h"
#include "data/values/global_tunables.h"
#include "engine/base/numeric.h"
#include "rooms/spawners/room_item_spawner_mob_base.h"
#include "run/seed_director.h"

namespace {

using Core::Util::EPSILON;

// Callers use the result as a list position. Those that draw from MobSelect make sure first that
// their list is not empty.
int32_t Draw(int32_t count, SeedSource source) {
    return Director::GetOrCreate<SeedDirector>()->Range(0, count, source);
}

} // namespace

// Waves.

Ref<AppliedWave> AppliedWave::Create(const EncounterSettings::Encounter& encounter, int waveIndex,
                                     const std::vector<Ref<MobData>>& mobSet,
                                     const std::vector<Ref<Rooms::RoomItemSpawnerMobBase>>& spawners,
                                     float mobBudgetPercent) {
    const auto wave = New<AppliedWave>();
    // Each wave starts from its own copy of the whole set, so a mob taken in one wave can be taken
    // again in the next.
    wave->UnusedMobs = mobSet;
    // Waves of a multi-wave encounter have their own cost limit; an encounter with one wave or
    // none uses the limit for a whole encounter.
    const int baseBudget = encounter.m_Waves.size() < 2 ? GlobalTunableDB::MaxEncounterCost()
                                                        : GlobalTunableDB::MaxSingleWaveEncounterCost();
    // An index outside the list keeps the default wave. That is the normal case for index 0 of an
    // encounter without designed waves.
    if (waveIndex >= 0 && waveIndex < static_cast<int>(encounter.m_Waves.size()))
        wave->SourceWave = encounter.m_Waves[waveIndex];
    // For example, a wave share of 0.5, a base of 30 and a room percentage of 0.9 give 13.5, which
    // is floored to 13.
    const float budget = wave->SourceWave.m_PercentBudget * static_cast<float>(baseBudget) * mobBudgetPercent;
    wave->Budget = engine::FloorToInt(budget);
    // A wave without budget is still returned, with no roles and no spawns, so it keeps its place
    // in the encounter's wave numbering.
    if (wave->Budget < 1) return wave;

    for (const auto& spawner : spawners) {
        Ref<SOSpawnerMobRole> role;
        UnitSize maxSize{};
        if (!spawner || !spawner->TryChooseRole(mobSet, waveIndex, role, maxSize) || !role) continue;
        const auto [entry, added] = wave->Roles.try_emplace(role);
        // One mob serves all spawners of the role, so it has to fit the one with the smallest
        // limit.
        if (added || maxSize < entry->second.MaxSize) entry->second.MaxSize = maxSize;
        entry->second.Spawners.push_back(spawner);
    }
    // Overrides count only for roles that some spawner chose. Several for the same role add up:
    // 0.2 and 0.3 fix its share at 0.5.
    for (const auto& weightOverride : wave->SourceWave.m_RoleWeightOverrides) {
        if (!weightOverride.m_Role) continue;
        const auto found = wave->Roles.find(weightOverride.m_Role);
        if (found == wave->Roles.end()) continue;
        found->second.WeightOverride = found->second.WeightOverride.value_or(0) + weightOverride.m_Weight;
    }
    wave->FindMobsForRoles();
    wave->CalculateMobCounts();
    wave->AssignMobsToSpawners();
    return wave;
}

// Runs again before each role's mob search, so it rebuilds the weights from the overrides alone
// and starts UnusedBudget from the full Budget each time.
void AppliedWave::NormalizeWeights() {
    float remainder = 1;
    int overridden = 0;
    for (auto& [role, applied] : Roles) {
        if (applied.WeightOverride) {
            applied.NormalizedWeight = *applied.WeightOverride;
            ++overridden;
            remainder -= *applied.WeightOverride;
        } else {
            applied.NormalizedWeight = 0;
        }
    }
    // Overrides that total less than 1 leave the rest to the other roles in equal parts: one
    // override of 0.4 among three roles gives the other two 0.3 each. If all roles have overrides,
    // none is scaled up and the rest stays in UnusedBudget.
    if (remainder > EPSILON) {
        const float share = remainder / static_cast<float>(static_cast<int>(Roles.size()) - overridden);
        for (auto& [role, applied] : Roles) {
            if (!applied.WeightOverride) applied.NormalizedWeight = share;
        }
    } else if (remainder < EPSILON) {
        // 1 - remainder is the sum of the overrides, so this scales them to a total of 1: 0.9 and
        // 0.6 leave -0.5, and dividing by 1.5 gives 0.6 and 0.4. Roles without an override stay at
        // 0.
        const float scale = 1 / (1 - remainder);
        for (auto& [role, applied] : Roles) {
            if (applied.WeightOverride) applied.NormalizedWeight = *applied.WeightOverride * scale;
        }
    }
    UnusedBudget = Budget;
    for (auto& [role, applied] : Roles) {
        if (applied.NormalizedWeight <= EPSILON) continue;
        // The minimum of 1 can push UnusedBudget below 0: a Budget of 2 over three equal roles
        // gives 1 to each and leaves -1. CalculateMobCounts starts from that debt, so with mobs of
        // cost 1 the first role gets none and the total stays at 2.
        applied.Budget = std::max(engine::FloorToInt(applied.NormalizedWeight * static_cast<float>(Budget)), 1);
        applied.TargetCost = applied.Budget / static_cast<int>(applied.Spawners.size());
        UnusedBudget -= applied.Budget;
    }
}

void AppliedWave::FindMobsForRoles() {
    // The bonus is what the wave had left before its first normalisation, which is nothing.
    int bonusBudget = UnusedBudget;
    std::vector<Ref<SOSpawnerMobRole>> roles;
    for (const auto& [role, applied] : Roles) roles.push_back(role);
    for (const auto& role : roles) {
        // Shares are recomputed for each role because an earlier one may have found no mob. With a
        // Budget of 12 and three even roles each has 4; if the first fails, the other two have 6.
        NormalizeWeights();
        AppliedRole& applied = Roles.at(role);
        // A role whose weight has not risen above EPSILON, such as one with an override of 0, has
        // no budget and is not searched for.
        if (applied.Budget == 0) continue;
        if (Ref<MobData> mob = FindMobForRole(*role, applied, bonusBudget)) {
            applied.Mob = std::move(mob);
        } else {
            // Its share goes to the roles without overrides at the next normalisation.
            applied.WeightOverride = 0;
        }
    }
}

Ref<MobData> AppliedWave::FindMobForRole(const SOSpawnerMobRole& role, const AppliedRole& appliedRole,
                                         int& bonusBudget) {
    const auto budget = static_cast<float>(appliedRole.Budget);
    // The lower limit is the cost per spawner and the upper one the role's whole budget. With 7
    // for three spawners, mobs from 2 to 7 qualify; a dear one then fills fewer spawners.
    if (auto mob = GetMobForRole(role, appliedRole.MaxSize, static_cast<float>(appliedRole.TargetCost), budget))
        return mob;
    if (appliedRole.TargetCost > 1) {
        if (auto mob = GetMobForRole(role, appliedRole.MaxSize, static_cast<float>(appliedRole.TargetCost - 1), budget))
            return mob;
    }
    if (auto mob = GetMobForRole(role, appliedRole.MaxSize, 1, budget)) return mob;
    auto mob = GetMobForRole(role, appliedRole.MaxSize, 1, budget + static_cast<float>(bonusBudget));
    // Only the part above the role's own budget is taken from the bonus, rounded up: a cost of 5.5
    // against a budget of 4 takes 2.
    if (mob) bonusBudget -= std::max(0, engine::FloorToInt(std::ceil(mob->EncounterCost() - budget)));
    return mob;
}

Ref<MobData> AppliedWave::GetMobForRole(const SOSpawnerMobRole& role, UnitSize maxSize, float minCost, float maxCost) {
    std::vector<size_t> candidates;
    int best = 0;
    for (size_t i = 0; i < UnusedMobs.size(); ++i) {
        const MobData& mob = *UnusedMobs[i];
        const float cost = mob.EncounterCost();
        if (cost > maxCost + EPSILON || cost < minCost - EPSILON || mob.Size() > maxSize) continue;
        const int score = role.CanSpawn(mob, 0);
        if (score < 1 || score < best) continue;
        // A higher score discards the candidates so far, while an equal one joins them, so the
        // draw is among the best only.
        if (score > best) candidates.clear();
        best = score;
        candidates.push_back(i);
    }
    if (candidates.empty()) return nullptr;
    const size_t index = At(candidates, Draw(CountOf(candidates), SeedDirector::SeedSources::MobSelect));
    Ref<MobData> mob = UnusedMobs[index];
    // Erasing keeps the order of the other mobs, on which the meaning of later drawn positions
    // depends.
    UnusedMobs.erase(UnusedMobs.begin() + static_cast<std::ptrdiff_t>(index));
    return mob;
}

// Goes through the roles in map order and carries what one cannot spend to the next. With 7 to
// spend, a mob of cost 2 and two spawners, 3 are affordable, 2 are placed and 3 is carried on.
void AppliedWave::CalculateMobCounts() {
    auto running = static_cast<float>(UnusedBudget);
    for (auto& [role, applied] : Roles) {
        if (!applied.Mob) continue;
        running += static_cast<float>(applied.Budget);
        const float cost = applied.Mob->EncounterCost();
        // A mob that costs nothing goes to all the role's spawners, which also avoids dividing by
        // 0.
        const int affordable =
            cost > 0 ? engine::FloorToInt(running / cost) : static_cast<int>(applied.Spawners.size());
        applied.MobCount = std::min(affordable, static_cast<int>(applied.Spawners.size()));
        running -= cost * static_cast<float>(applied.MobCount);
    }
}

void AppliedWave::AssignMobsToSpawners() {
    for (const auto& [role, applied] : Roles) {
        if (!applied.Mob || applied.MobCount < 1) continue;
        // Draws without replacement from a copy, so no spawner is picked twice and the role keeps
        // its full list for EditorTryGetRoleForSpawner.
        std::vector<Ref<Rooms::RoomItemSpawnerMobBase>> left = applied.Spawners;
        for (int i = 0; i < applied.MobCount && !left.empty(); ++i) {
            const int32_t index = Draw(CountOf(left), SeedDirector::SeedSources::MobSelect);
            SpawnableWave[At(left, index)] = applied.Mob->ID();
            left.erase(left.begin() + index);
        }
    }
}

bool AppliedWave::EditorTryGetRoleForSpawner(const Rooms::RoomItemSpawnerMobBase& spawner, Ref<SOSpawnerMobRole>& role,
                                             bool& spawnerInUse) const {
    for (const auto& [candidate, applied] : Roles) {
        if (std::ranges::none_of(applied.Spawners, [&](const auto& held) { return held.Get() == &spawner; })) continue;
        role = candidate;
        spawnerInUse =
            std::ranges::any_of(SpawnableWave, [&](const auto& entry) { return entry.first.Get() == &spawner; });
        return true;
    }
    role = nullptr;
    spawnerInUse = false;
    return false;
}

// Encounters.

Ref<AppliedEncounter> AppliedEncounter::CreateRandom(
    const EncounterSettings& settings, const std::vector<Ref<MobData>>& mobSet,
    const std::vector<Ref<Rooms::RoomItemSpawnerMobBase>>& enemySpawners, float mobBudgetPercent) {
    // The draw is made even when the debug option then replaces it, so EncounterSelect is used
    // once either way.
    int index = Draw(CountOf(settings.m_Encounters), SeedDirector::SeedSources::EncounterSelect);
    if (QuorDebugOptions::BattleTestEncounterIndex.IsSet())
        index = DebugOption::GetInt(QuorDebugOptions::BattleTestEncounterIndex);
    return CreateFromIndex(settings, index, mobSet, enemySpawners, mobBudgetPercent);
}

Ref<AppliedEncounter> AppliedEncounter::CreateFromIndex(
    const EncounterSettings& settings, int index, const std::vector<Ref<MobData>>& mobSet,
    const std::vector<Ref<Rooms::RoomItemSpawnerMobBase>>& enemySpawners, float mobBudgetPercent) {
    if (settings.m_Encounters.empty()) return CreateDefault(mobSet, enemySpawners, mobBudgetPercent);
    index = std::clamp(index, 0, CountOf(settings.m_Encounters) - 1);
    return Create(settings.m_Encounters[index], mobSet, enemySpawners, mobBudgetPercent);
}

Ref<AppliedEncounter> AppliedEncounter::CreateDefault(
    const std::vector<Ref<MobData>>& mobSet, const std::vector<Ref<Rooms::RoomItemSpawnerMobBase>>& enemySpawners,
    float mobBudgetPercent) {
    return Create(EncounterSettings::Encounter{}, mobSet, enemySpawners, mobBudgetPercent);
}

Ref<AppliedEncounter> AppliedEncounter::Create(const EncounterSettings::Encounter& sourceEncounter,
                                               const std::vector<Ref<MobData>>& mobSet,
                                               const std::vector<Ref<Rooms::RoomItemSpawnerMobBase>>& enemySpawners,
                                               float mobBudgetPercent) {
    const auto encounter = New<AppliedEncounter>();
    encounter->m_WaveTime = sourceEncounter.m_WaveTime;
    const int waves = std::max(CountOf(sourceEncounter.m_Waves), 1);
    for (int index = 0; index < waves; ++index)
        encounter->m_Waves.push_back(
            AppliedWave::Create(sourceEncounter, index, mobSet, enemySpawners, mobBudgetPercent));
    return encounter;
}
