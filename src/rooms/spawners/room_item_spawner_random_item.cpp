/*
 * Resolves a random layout entry to the item template chosen for it by the random-item director,
 * and gives the placeholder item its group and prepared entries from that same kind of entry.
 */
#include "rooms/spawners/room_item_spawner_random_item.h"

#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "rooms/random/room_random_item_director.h"

namespace Rooms {

Ref<RoomItem> RoomItemSpawnerRandomItemDataRef::GetRoomItemPrefab() const {
    RoomRandomItemDirector::ChosenRoomItem chosen;
    // The result is not tested: when nothing is chosen, the template stays empty, which this entry
    // type declares acceptable.
    Director::GetOrCreate<RoomRandomItemDirector>()->TryGetOrCreateChosenItem(*this, chosen);
    return chosen.RoomItem;
}

void RoomItemSpawnerRandomItem::OnInitialize() {
    RoomItem::OnInitialize();
    // Without such an entry the error is logged and the item keeps its own values.
    if (const auto entry = Cast<RoomItemSpawnerRandomItemDataRef>(m_Data)) {
        m_RandomGroupId = entry->Group;
        m_ConfigurationRoomItemDataRefs = entry->PossiblesDataRefDic;
    } else {
        Core::DebugUtil::Error("No RoomItemSpawnerRandomItemDataRef found here [", Name(), "]");
    }
}

} // namespace Rooms

QUOR_REGISTER(Rooms::RoomItemSpawnerRandomItemDataRef) {
    QUOR_FIELDS(Group, RoomRandomItemSO, PossiblesDataRefDic);
}

QUOR_REGISTER(Rooms::RoomItemSpawnerRandomItem) {
    QUOR_FIELDS(m_RandomGroupId, m_RoomRandomItemSO, m_ConfigurationRoomItemsObjects, m_ConfigurationRoomItemDataRefs);
}
