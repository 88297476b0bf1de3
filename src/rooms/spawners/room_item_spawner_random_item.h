#pragma once

#include <cstdint>
#include <vector>

#include "rooms/items/room_item.h"
#include "rooms/items/room_item_data_ref.h"

class RoomRandomItemSO;

namespace Rooms {

/// A layout entry that offers a weighted choice of items in place of one: the random-item director chooses a position
/// in its list, and the prepared entry at that position is built under this entry's ID.
class RoomItemSpawnerRandomItemDataRef : public RoomItemDataRef {
    QUOR_TYPE(RoomItemSpawnerRandomItemDataRef);

public:
    /// While the game runs, the template chosen for the entry; none when nothing was chosen.
    Ref<RoomItem> GetRoomItemPrefab() const override;
    bool IsNullPrefabAcceptable() const override { return true; }

    /// Entries of one group share one choice; -1 is no group.
    int32_t Group = 0;
    Ref<::RoomRandomItemSO> RoomRandomItemSO;
    /// One prepared entry for each position of the weighted list.
    std::vector<Ref<RoomItemDataRef>> PossiblesDataRefDic;
};

/// The item that a random entry builds when its chosen template is this placeholder.
class RoomItemSpawnerRandomItem : public RoomItem {
    QUOR_TYPE(RoomItemSpawnerRandomItem);

public:
    void OnInitialize() override;
    Color GizmoColor() const override { return {0, 1, 1, 1}; }

protected:
    void OnSkinChanged() override {}

private:
    int32_t m_RandomGroupId = -1;
    Ref<::RoomRandomItemSO> m_RoomRandomItemSO;
    std::vector<Ref<RoomItem>> m_ConfigurationRoomItemsObjects;
    std::vector<Ref<RoomItemDataRef>> m_ConfigurationRoomItemDataRefs;
};

} // namespace Rooms
