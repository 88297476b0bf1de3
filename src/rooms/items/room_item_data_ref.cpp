/*
 * Registers the fields of a layout entry for reflection.
 */
#include "rooms/items/room_item_data_ref.h"

#include "engine/reflect/register.h"
#include "rooms/items/room_item.h"

QUOR_REGISTER(Rooms::RoomItemDataRef) {
    QUOR_FIELDS(name, m_ID, m_Prefab, m_Position, m_Rotation);
}
