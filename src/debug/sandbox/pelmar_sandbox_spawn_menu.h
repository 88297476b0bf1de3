#pragma once

#include <string>
#include <vector>

#include "run/battle_message.h"
#include "run/room_locks.h"
#include "ui/menus/menu_kinds.h"

class PelmarSandboxSpawner;
class UberButton;

namespace engine {
class Dropdown;
} // namespace engine

/// The sandbox's overlay: picks a mob of the mob table, spawns it at one of the room's test spawners, and holds each
/// room's exit until the tester lets the run go on. The pick is kept for the account, so the next sandbox offers it
/// again.
class PelmarSandboxSpawnMenu : public OverlayMenuT<NullMenuData>, public IGateLock {
    QUOR_TYPE(PelmarSandboxSpawnMenu);

public:
    static constexpr const char* NAME_KEY = "Sandbox.MobID";

    const std::vector<std::string>& Names() const { return m_Names; }
    int SpawnIndex() const { return m_SpawnIndex; }

    void ItemSelected(int index);
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
    void SetLock();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnOpen(const Ref<NullMenuData>& menuData) override;

private:
    /// At the spawner of that index in the room's item order; an index past them is logged and spawns nothing.
    void SpawnMob(int index);
    void RemoveLock();
    void OnSpawnPressed(int index);

    Ref<engine::Dropdown> m_DropDown;
    /// Each spawns at the spawner of its own index.
    std::vector<Ref<UberButton>> m_SpawnButtons;
    Ref<UberButton> m_RemoveLockButton;
    int m_SpawnIndex = 0;
    std::vector<std::string> m_Names;
    std::vector<Ref<PelmarSandboxSpawner>> m_Spawners;
};
