/*
 * Registers the endcap asset types for reflection, with no fields of their own.
 */
#include "rooms/exits/room_endcap.h"

#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"

QUOR_REGISTER(SORoomEndcap) {}
QUOR_REGISTER(SORoomEndcapVariant) {}
QUOR_REGISTER(SORoomEndcapVariants) {}
QUOR_REGISTER(SORoomEndcapTrigger) {}
QUOR_REGISTER(EndcapKVPair) {}
QUOR_REGISTER(EndcapDict) {}
