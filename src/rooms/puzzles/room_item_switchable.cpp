/*
 * Works out a switchable's state from its switches on every query, with nothing cached;
 * initialization takes the default state and switch IDs from the layout entry, and the Pre hook
 * passes the item to the symbol director.
 */
#include "rooms/puzzles/room_item_switchable.h"

#include "engine/reflect/register.h"
#include "rooms/puzzles/room_item_symbol_director.h"

namespace Rooms {

bool RoomItemSwitchable::SwitchedOn() const {
    for (const Ref<RoomItem>& item : m_Switches.Items()) {
        const auto* const roomSwitch = item ? dynamic_cast<const IRoomItemSwitch*>(item.Get()) : nullptr;
        if (roomSwitch && !roomSwitch->SwitchedOn()) return m_DefaultTriggerState;
    }
    // Reached when no usable switch is off, which includes an empty list: an item without switches
    // whose default is false counts as on.
    return !m_DefaultTriggerState;
}

void RoomItemSwitchable::OnInitialize() {
    RoomItem::OnInitialize();
    const auto entry = Cast<RoomItemSwitchableDataRef>(m_Data);
    if (!entry) return;
    m_DefaultTriggerState = entry->m_DefaultTriggerState;
    m_Switches.FillFromIDs(entry->Triggers());
}

void RoomItemSwitchable::OnRoomPre() {
    RoomItem::OnRoomPre();
    RoomItemSymbolDirector::Register(*this);
}

} // namespace Rooms

QUOR_REGISTER(Rooms::RoomItemSwitchesRefList) {
    QUOR_FIELDS(m_Items);
}

QUOR_REGISTER(Rooms::RoomItemSwitchable) {
    QUOR_FIELDS(m_DefaultTriggerState, m_Switches);
}

QUOR_REGISTER(RoomItemSwitchableDataRef) {
    QUOR_FIELDS(m_DefaultTriggerState, m_Tiggers);
}
