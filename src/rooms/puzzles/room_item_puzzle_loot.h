#pragma once

#include <string>

#include "content/bundles/bundle_handles.h"
#include "rooms/traps/room_item_trap.h"
#include "run/battle_message.h"

namespace Rooms {

/// The puzzle chest's room item: it shows the room's puzzle reward on its pedestal, tells the player what was won or
/// that the puzzle failed, and hides the reward once it is paid or lost. Its trap's effect is the chest. A relic piece
/// in the reward shows its own puzzle model and, once won, the relic's toast.
class RoomItemPuzzleLoot : public RoomItemTrap {
    QUOR_TYPE(RoomItemPuzzleLoot);

public:
    void OnRoomComplete() override {}
    bool LootGiven() const { return m_LootGiven; }
    const Ref<engine::SceneObject>& PuzzleLoot() const { return m_PuzzleLoot; }
    const std::string& LootAssetNameLoc() const { return m_LootAssetNameLoc; }

protected:
    Routine OnInternalSetup() override;
    void OnInternalSetupAndSkinningComplete() override;
    void OnRoomTeardown() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Update() override;
    void OnLootChestOpened(const BattleMessage::LootChestData& data);

    Ref<engine::SceneObject> m_PuzzleLootPlaceholder;
    float m_DisableExpiredLootTimer = 2;
    std::string m_LootLocatorName = "LootLocator";
    std::string m_PuzzleFailHeaderLoc = "TXT_PuzzleFailed_Toast_Header";
    std::string m_PuzzleFailDescriptionLoc = "TXT_PuzzleFailed_Toast_Body";

    bool m_StartDisableExpiredLootTimer = false;
    Ref<engine::SceneObject> m_PuzzleLoot;
    /// The model of a relic piece in the loot, which takes the placeholder's place.
    std::string m_LootAssetPrefabName;
    Ref<BundleAssetHandle<engine::SceneObject>> m_LootAssetHandle;
    std::string m_LootAssetNameLoc;
    std::string m_LootAssetDescriptionLoc;
    bool m_LootGiven = false;
};

} // namespace Rooms
