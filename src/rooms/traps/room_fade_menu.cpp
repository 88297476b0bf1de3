/*
 * Registers the fade menu for reflection without listing any fields.
 */
#include "rooms/traps/room_fade_menu.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(RoomFadeMenu) {}
