#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/containers.h"
#include "rooms/encounters/encounter_settings.h"
#include "rooms/spawners/so_spawner_mob_role.h"

class MobData;
enum class UnitSize;

namespace Rooms {
class RoomItemSpawnerMobBase;
}

/// The part of a wave that one spawner role takes: its spawners, its share of the budget and the mob it got.
struct AppliedRole {
    /// In spawner order.
    std::vector<Ref<Rooms::RoomItemSpawnerMobBase>> Spawners;
    /// The smallest of the spawners' largest sizes.
    UnitSize MaxSize{};
    float NormalizedWeight = 0;
    /// A fixed share; absent when the role takes an even part of what is left.
    std::optional<float> WeightOverride;
    int Budget = 0;
    /// What one of the role's mobs should cost.
    int TargetCost = 0;
    Ref<MobData> Mob;
    /// How many of the role's spawners get the mob.
    int MobCount = 0;
};

/// One designed wave made concrete for this room and run: which spawner spawns which mob.
class AppliedWave : public virtual Object {
public:
    using RoleMap = std::map<Ref<SOSpawnerMobRole>, AppliedRole, SpawnerMobRoleLess>;

    /// Builds the wave at `waveIndex` of the encounter; every random draw comes from `MobSelect`.
    static Ref<AppliedWave> Create(const EncounterSettings::Encounter& encounter, int waveIndex,
                                   const std::vector<Ref<MobData>>& mobSet,
                                   const std::vector<Ref<Rooms::RoomItemSpawnerMobBase>>& spawners,
                                   float mobBudgetPercent);

    /// Recomputes every role's share and budget; `UnusedBudget` is what the roles were not given.
    void NormalizeWeights();
    void FindMobsForRoles();
    void CalculateMobCounts();
    void AssignMobsToSpawners();
    /// The mob for a role, trying ever wider costs; none when no unused mob fits.
    Ref<MobData> FindMobForRole(const SOSpawnerMobRole& role, const AppliedRole& appliedRole, int& bonusBudget);
    /// One of the best-scored unused mobs of that cost and size, drawn at random and taken out of `UnusedMobs`.
    Ref<MobData> GetMobForRole(const SOSpawnerMobRole& role, UnitSize maxSize, float minCost, float maxCost);
    /// For layout tools: the first role whose spawners hold the spawner, and whether it spawns in this wave.
    bool EditorTryGetRoleForSpawner(const Rooms::RoomItemSpawnerMobBase& spawner, Ref<SOSpawnerMobRole>& role,
                                    bool& spawnerInUse) const;

    /// In role order.
    RoleMap Roles;
    /// The mob ID of each chosen spawner, in the order of assignment.
    OrderedMap<Ref<Rooms::RoomItemSpawnerMobBase>, std::string> SpawnableWave;
    /// The mob set's mobs that no role of this wave has taken.
    std::vector<Ref<MobData>> UnusedMobs;
    int Budget = 0;
    int UnusedBudget = 0;
    EncounterSettings::Wave SourceWave;
};

/// One of a layout's designed encounters made concrete for this room and run.
class AppliedEncounter : public virtual Object {
public:
    /// Draws the encounter from `EncounterSelect`; the debug option "Battle Test Encounter Index" overrides the draw.
    static Ref<AppliedEncounter> CreateRandom(const EncounterSettings& settings,
                                              const std::vector<Ref<MobData>>& mobSet,
                                              const std::vector<Ref<Rooms::RoomItemSpawnerMobBase>>& enemySpawners,
                                              float mobBudgetPercent);
    /// The index is clamped to the encounters; without any, a default encounter of one default wave.
    static Ref<AppliedEncounter> CreateFromIndex(const EncounterSettings& settings, int index,
                                                 const std::vector<Ref<MobData>>& mobSet,
                                                 const std::vector<Ref<Rooms::RoomItemSpawnerMobBase>>& enemySpawners,
                                                 float mobBudgetPercent);
    static Ref<AppliedEncounter> CreateDefault(const std::vector<Ref<MobData>>& mobSet,
                                               const std::vector<Ref<Rooms::RoomItemSpawnerMobBase>>& enemySpawners,
                                               float mobBudgetPercent);
    /// At least one wave, built from a default designed wave when the encounter has none.
    static Ref<AppliedEncounter> Create(const EncounterSettings::Encounter& sourceEncounter,
                                        const std::vector<Ref<MobData>>& mobSet,
                                        const std::vector<Ref<Rooms::RoomItemSpawnerMobBase>>& enemySpawners,
                                        float mobBudgetPercent);

    const std::vector<Ref<AppliedWave>>& Waves() const { return m_Waves; }
    int WaveTime() const { return m_WaveTime; }

private:
    std::vector<Ref<AppliedWave>> m_Waves;
    int m_WaveTime = 0;
};
