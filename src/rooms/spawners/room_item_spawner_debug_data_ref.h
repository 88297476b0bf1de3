#pragma once

#include <string>

#include "rooms/puzzles/room_item_switchable.h"

namespace Rooms {

/// The layout entry of the sandbox's test spawner: a switchable placement and the mob row that it spawns.
class RoomItemSpawnerDebugDataRef : public RoomItemSwitchableDataRef {
    QUOR_TYPE(RoomItemSpawnerDebugDataRef);

public:
    std::string m_MobID;
};

} // namespace Rooms
