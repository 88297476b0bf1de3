#pragma once

#include <cstdint>
#include <string>

#include "core/time/updatable.h"
#include "rooms/puzzles/room_item_switchable.h"

class BundleUnitHandle;
class CombatUnit;

/// The sandbox's test spawner: puts one mob of its choice in the room, on the enemy team. Without switches it
/// spawns while the room is set up, and holds the mob's AI until the room is Active; with switches it spawns once,
/// when first switched on. A later spawn, by the spawn menu, replaces the mob spawned before.
class PelmarSandboxSpawner : public Rooms::RoomItemSwitchable, public IUpdatable {
    QUOR_TYPE(PelmarSandboxSpawner);

public:
    const std::string& MobID() const { return m_MobID; }
    /// The unit spawned last; none once it is gone.
    Ref<CombatUnit> Unit() const;
    /// Starts spawning that mob, on this spawner's own object, without waiting for it.
    void SpawnUnit(const std::string& unitName);

    void OnInitialize() override;
    void OnRoomActive() override;
    void OnRoomComplete() override {}
    Color GizmoColor() const override { return {0, 0, 0, 1}; }

    void OnUpdate(double deltaTime) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    Routine OnInternalSetup() override;
    void OnInternalSetupAndSkinningComplete() override;
    void OnSkinChanged() override {}

private:
    Routine SpawnUnitCoroutine();

    std::string m_MobID;
    Ref<CombatUnit> m_Unit;
    Ref<BundleUnitHandle> m_Handle;
    bool m_Spawned = false;
    int32_t m_ActiveHandle = -1;
};
