#pragma once

#include "core/messaging/messaging.h"
#include "rooms/spawners/room_item_spawner_base.h"

class BundleGearHandle;

namespace Rooms {

/// Brings the hero into every room of a run. The builder makes it once and keeps it; the first room loads the hero and
/// spawns it, every later room moves the same hero to the entrance. It also revives the hero where it fell.
class RoomItemSpawnerPlayer : public RoomItemSpawnerBase {
    QUOR_TYPE(RoomItemSpawnerPlayer);

public:
    /// Moves the hero there, or spawns it when there is none.
    void SpawnMainPlayer(Vector3 position, Quaternion rotation);
    /// A revive asked for during the frame happens at the spawner's next update, once.
    void OnTryRevive(const NullMessageData& data);

    bool RemoveFromModel() const override { return false; }
    Color GizmoColor() const override { return {1, 1, 1, 1}; }
    void OnRoomActive() override;
    void OnRoomTeardown() override;

protected:
    Routine OnInternalSetup() override;
    void OnInternalSetupAndSkinningComplete() override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Revive();

    /// The hero's gear, loaded once and hung on each hero this spawner makes.
    Ref<BundleGearHandle> m_GearContent;
    bool m_ReviveNextUpdate = false;
};

} // namespace Rooms
