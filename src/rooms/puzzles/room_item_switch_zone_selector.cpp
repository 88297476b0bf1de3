/*
 * Keeps the room's zones in three lists and moves each entry between them: a draw takes a random
 * one from the available list, or from the previous list once that is empty, and parks it in the
 * occupied list until the second ReturnAll after it.
 */
#include "rooms/puzzles/room_item_switch_zone_selector.h"

#include "engine/base/random.h"
#include "rooms/puzzles/room_item_switch.h"

bool RoomItemSwitchZoneSelector::TryGet(Ref<Rooms::RoomItemSwitchPressZone>& selected) {
    Zones& source = m_Available.empty() ? m_Previous : m_Available;
    if (source.empty()) {
        selected = nullptr;
        return false;
    }
    const int index = engine::Random::Range(0, static_cast<int32_t>(source.size()));
    selected = source[static_cast<size_t>(index)];
    m_Occupied.push_back(selected);
    source.erase(source.begin() + index);
    return true;
}

void RoomItemSwitchZoneSelector::ReturnAll() {
    // This must run first: if the occupied zones were moved into the previous list before it was
    // emptied, the zones just used would become available at once.
    ChangeItemsToList(m_Previous, m_Available);
    ChangeItemsToList(m_Occupied, m_Previous);
}

void RoomItemSwitchZoneSelector::ChangeItemsToList(Zones& currentList, Zones& desiredList) {
    while (!currentList.empty()) {
        desiredList.push_back(currentList.front());
        currentList.erase(currentList.begin());
    }
}
