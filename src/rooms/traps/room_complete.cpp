/*
 * Stamps a completed room with the current UTC time and maps its two fields to their serialised
 * keys.
 */
#include "rooms/traps/room_complete.h"

#include "core/time/chrono.h"
#include "engine/reflect/register.h"
#include "network/rpc/util.h"

QUOR_REGISTER(RoomComplete) {
    QUOR_FIELD(Time).Key("ts");
    QUOR_FIELD(RoomID).Key("RoomID").Mark(JsonClientOnly{});
}

RoomComplete::RoomComplete(std::string roomID) : Time(Chrono::UtcNowTimestamp()), RoomID(std::move(roomID)) {}
