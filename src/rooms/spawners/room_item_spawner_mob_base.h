#pragma once

#include <functional>
#include <map>
#include <vector>

#include "rooms/spawners/room_item_spawner_base.h"

class MobData;
class SOSpawnerMobRole;
enum class UnitSize;
struct MobRoleChoiceContext;

namespace Rooms {

/// A spawner of mobs: it is given one loaded unit per wave of the room's encounter, and releases it when the wave
/// controller starts that wave.
class RoomItemSpawnerMobBase : public RoomItemSpawnerBase {
    QUOR_TYPE(RoomItemSpawnerMobBase);

public:
    /// Called exactly once per wave start, with the spawned unit or none.
    using SpawnComplete = std::function<void(const Ref<CombatUnit>&)>;

    /// The role that the spawner takes in that wave, among the mobs of the set that are no larger than the spawner
    /// takes; `maxSize` is that size. False when it takes none.
    bool TryChooseRole(const std::vector<Ref<MobData>>& mobSet, int waveIndex, Ref<SOSpawnerMobRole>& role,
                       UnitSize& maxSize);
    /// At most one unit per wave index; a later one replaces it.
    void AssignMobToWave(const Ref<BundleUnitHandle>& handle, int waveIndex);
    /// The encounter cost of the mob of that wave; 0 without one, or for a unit that is not a mob.
    float GetSpawnCostForWave(int waveIndex) const;
    /// With more than one wave the mob follows the spawn effect after the spawn delay; otherwise it comes at once.
    void StartWaveSpawn(SpawnComplete onComplete, Team team, int currentWave, int totalWaves);
    bool TrySpawnMob(Team team);
    void SetSpawnDelaySeconds(float seconds) { m_SpawnDelaySeconds = seconds; }

    void OnRoomSetup() override { m_Started = false; }
    void OnRoomActive() override;

protected:
    virtual UnitSize CalculateMaxMobSize() const = 0;
    virtual bool TryChooseRoleInternal(const MobRoleChoiceContext& context, Ref<SOSpawnerMobRole>& role) = 0;
    virtual void GetSpawnerPositionAndRotation(Vector3& position, Quaternion& rotation) const;
    void OnSkinChanged() override;

private:
    Routine DelayedSpawn(SpawnComplete onComplete, Team team);

    float m_SpawnDelaySeconds = 1;
    std::map<int, Ref<BundleUnitHandle>> m_Waves;
    Ref<engine::SceneObject> m_SpawnEffect;
    bool m_Started = false;
};

} // namespace Rooms
