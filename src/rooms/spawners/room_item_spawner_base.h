#pragma once

#include <cstdint>

#include "combat/units/team.h"
#include "rooms/items/room_item.h"

class BundleUnitHandle;
class CombatUnit;

namespace Rooms {

/// A room item that brings one unit at a time into the room. A unit that it spawns before the room is Active has its
/// AI held until the room turns Active, so that nothing moves while the room is still being shown.
class RoomItemSpawnerBase : public RoomItem {
    QUOR_TYPE(RoomItemSpawnerBase);

public:
    /// False while the unit spawned before still lives, or when nothing is loaded; true otherwise, also when the unit
    /// manager made no unit.
    bool TrySpawnUnit(Vector3 position, Quaternion rotation, Team team);
    /// Lets the unit manager despawn the unit at its own pace.
    void DespawnUnit();
    /// None once the unit is destroyed.
    Ref<CombatUnit> ActiveUnit() const;

    void OnRoomActive() override;

protected:
    void OnInternalSetupAndSkinningComplete() override;
    void OnSkinChanged() override {}
    void TakeHold();
    void ReleaseHold();

    Ref<BundleUnitHandle> m_ActiveBundledUnit;
    Ref<CombatUnit> m_ActiveUnit;
    bool m_Reviving = false;
    int32_t m_Handle = -1;
};

} // namespace Rooms
