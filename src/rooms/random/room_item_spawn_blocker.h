#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/containers.h"
#include "engine/base/ref.h"

namespace Rooms {

class RoomItemDataRef;

/// Keeps other items of a layout off the cells where a random entry turned into water.
class RoomItemSpawnBlocker : public virtual Object {
    QUOR_TYPE(RoomItemSpawnBlocker);

public:
    static constexpr int32_t TILEKEY = 100000;

    /// Makes the choices of the layout's random entries on the way.
    void SetNotAllowedPositions(const std::vector<Ref<RoomItemDataRef>>& roomItemDataRefs);
    /// False when another entry blocks the entry's position.
    bool IsRoomItemAllowedToSpawn(const RoomItemDataRef& roomItemDataRef) const;
    /// x + z × `TILEKEY` of the entry's position, rounded toward zero.
    static int32_t GetItemIntegerPosition(const RoomItemDataRef& itemDataRef);

private:
    OrderedMap<int32_t, int32_t> m_NotAllowedPositions;
};

} // namespace Rooms
