#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/time/updatable.h"
#include "engine/base/containers.h"
#include "rooms/base_room_director.h"
#include "rooms/puzzles/room_item_switch_zone_selector.h"

class ZoneBehaviour;
class ZoneRewardData;
class ZoneSettings;
class ZoneWave;
class ZoneWaveData;

namespace Rooms {

class IZoneTimer;
class RoomItemSwitchPressZone;

/// Places and keeps the zones of one room: each wave draws its counts and its press zones afresh, reuses the zones
/// that the room has made, and makes only those it lacks.
class ZoneSpawner : public virtual Object {
public:
    void Spawn(int waveNum, RoomItemSwitchZoneSelector& selector, const std::vector<Ref<ZoneWaveData>>& waveItems);
    /// Destroys every zone of the room.
    void Cleanup();
    /// How many press zones the room has, for cutting a row that asks for more.
    void SetRoomPressZoneCount(int count) { m_RoomPressZoneCount = count; }

    const std::vector<Ref<ZoneBehaviour>>& Zones() const { return m_ZoneBehaviours; }
    const std::vector<Ref<RoomItemSwitchPressZone>>& DrawnPressZones() const { return m_WaveTypeSwitchPressZones; }

private:
    void DrawPositions(RoomItemSwitchZoneSelector& selector, const std::vector<Ref<ZoneWaveData>>& waveItems);
    void RecycleZones();
    void MakeMissingZones(const std::vector<Ref<ZoneWaveData>>& waveItems);
    void PlaceZones(int waveNum);

    std::vector<Ref<RoomItemSwitchPressZone>> m_WaveTypeSwitchPressZones;
    std::vector<Ref<ZoneBehaviour>> m_ZoneBehaviours;
    OrderedMap<Ref<ZoneSettings>, int> m_TargetWaveTypeQuantity;
    OrderedMap<Ref<ZoneSettings>, Ref<ZoneRewardData>> m_WaveTypeZoneRewardData;
    OrderedMap<Ref<ZoneSettings>, int> m_WaveTypeCounter;
    int m_RoomPressZoneCount = 0;
    /// Each of these is said once per room.
    bool m_ShortOfPressZonesLogged = false;
    OrderedSet<std::string> m_CutRows;
};

/// Runs a room's zone waves beside its mob waves: from Active it places the group's first wave on the room's press
/// zones, and a timed group moves on to the next wave, and back to the first, each time its timer runs out, while
/// the hero lives. Lives for the whole run; what it holds of a room goes at the room's teardown.
class ZoneWaveDirector : public BaseRoomDirector, public IUpdatable {
    QUOR_TYPE(ZoneWaveDirector);

public:
    static constexpr int ZONE_WAVE_DEFAULT_INDEX = 1;

    void OnCreate() override;
    void OnDestroy() override;
    void RoomActive() override;
    void RoomTeardown() override;
    void OnUpdate(double deltaTime) override;

    const std::string& ZoneWaveGroupID() const { return m_ZoneWaveGroupID; }
    const Ref<ZoneWave>& CurrentZoneWave() const { return m_CurrentZoneWave; }
    const Ref<IZoneTimer>& ZoneTimer() const { return m_ZoneTimer; }
    const Ref<ZoneSpawner>& Spawner() const { return m_ZoneSpawner; }
    int TotalWaveCounter() const { return m_TotalWaveCounter; }

private:
    void GenerateNewZoneWave();
    void InitializeZoneTimer();
    /// Forgets the room's waves, so that a room without zones neither ticks nor places any.
    void ClearRoom();
    void Error(const std::string& text) const;

    Ref<ZoneSpawner> m_ZoneSpawner = New<ZoneSpawner>();
    OrderedMap<int, Ref<ZoneWave>> m_ZoneWaveDictionary;
    Ref<ZoneWave> m_CurrentZoneWave;
    std::optional<RoomItemSwitchZoneSelector> m_RoomItemSwitchZoneSelector;
    Ref<IZoneTimer> m_ZoneTimer;
    int m_NextWaveIndex = ZONE_WAVE_DEFAULT_INDEX;
    int m_TotalWaveCounter = 0;
    std::string m_ZoneWaveGroupID;
};

} // namespace Rooms
