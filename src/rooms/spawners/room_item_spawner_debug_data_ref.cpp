#include "rooms/spawners/room_item_spawner_debug_data_ref.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(Rooms::RoomItemSpawnerDebugDataRef) {
    QUOR_FIELDS(m_MobID);
}
