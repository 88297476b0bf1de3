#pragma once

#include <cstdint>
#include <vector>

#include "core/services/director.h"
#include "core/time/updatable.h"
#include "run/room_locks.h"

class EventComponentZoneControlController;

class CombatUnit;
class WaveAbilitySelectionGroupData;

namespace Rooms {

class RoomItemSpawnerMobBase;

/// Releases a room's waves of mobs and decides when the room is clear. From its setup until every wave has started
/// and no enemy has been seen for `LOCK_TIME`, it holds the room back from completing.
class WaveController : public IDirector, public IUpdatable, public IRoomLock {
    QUOR_TYPE(WaveController);

public:
    /// Seconds without an enemy before the room may complete.
    static constexpr float LOCK_TIME = 2.0f;

    void OnCreate() override;
    void OnDestroy() override;

    /// The mob spawners of the room; set before `OnRoomSetup`.
    void SetEnemySpawners(std::vector<Ref<RoomItemSpawnerMobBase>> spawners) { m_EnemySpawners = std::move(spawners); }
    const std::vector<Ref<RoomItemSpawnerMobBase>>& EnemySpawners() const { return m_EnemySpawners; }

    void OnRoomSetup(float waveTime, int waveCount, float preStartTime);
    void OnRoomActive();
    void OnRoomComplete() { m_RoomStarted = false; }
    void OnUpdate(double deltaTime) override;

    float WaveTimer() const { return m_WaveTimer; }
    int CurrentWave() const { return m_CurrentWave; }
    int TotalWaves() const { return m_TotalWaves; }
    bool IsPreTimerFinished() const;
    /// Whether some spawner of the current wave has not reported yet.
    bool IsWaveSpawning() const { return m_WaveSpawningLock; }
    /// Whether the controller holds the room back from completing.
    bool IsHoldingRoom() const { return m_LockHeld; }
    /// The zone-control component of the run's event, found when the controller was made; none in other runs.
    const Ref<EventComponentZoneControlController>& ZoneControl() const { return m_ZoneControl; }

private:
    void StartWave();
    void OnSpawnerComplete(const Ref<CombatUnit>& unit);
    void EndWaveSpawning();
    float NextWaveCost() const;
    void OfferAbilitySelection(int wave);
    void SetLock();
    void RemoveLock();

    std::vector<Ref<RoomItemSpawnerMobBase>> m_EnemySpawners;
    float m_WaveTimer = 0;
    float m_WaveTime = 0;
    float m_WaveDelayTimer = 0;
    float m_WaveDelayTime = 0;
    bool m_IsWavePending = false;
    float m_LockTimer = -1;
    int m_CurrentWave = 0;
    bool m_RoomStarted = false;
    bool m_WaveSpawningLock = false;
    bool m_LockHeld = false;
    int m_TotalWaves = 0;
    int m_SpawnerCompletionCount = 0;
    /// Counts the starts, so that a spawner that reports after the next wave began is not counted for that one.
    int m_WaveStartSerial = 0;
    std::vector<Ref<CombatUnit>> m_SpawnedUnitsInWave;
    /// Stays from room to room until another offer replaces it: its delay holds every later wave.
    Ref<WaveAbilitySelectionGroupData> m_PreviousWaveSelectionGroupData;
    Ref<EventComponentZoneControlController> m_ZoneControl;
};

} // namespace Rooms
