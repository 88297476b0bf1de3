/*
 * Registers the test spawner's mob ID as a key into MobDB that may stay blank.
 */
#include "rooms/spawners/room_item_spawner_debug_data_ref.h"

#include "combat/enemies/mob_data.h"
#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(Rooms::RoomItemSpawnerDebugDataRef) {
    QUOR_FIELD(m_MobID).Mark(Data::Validate::String::ForeignKey<MobDB>(Data::Blanks::Allowed));
}
