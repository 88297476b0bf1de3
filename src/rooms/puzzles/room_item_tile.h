#pragma once

#include <cstdint>

#include "rooms/items/room_item.h"

namespace Rooms {

/// An item that lies on one ground cell. Its room hooks do nothing.
class RoomItemTile : public RoomItem {
    QUOR_TYPE(RoomItemTile);

public:
    static constexpr int32_t TILEKEY = 100000;

    /// x + z × `TILEKEY` of its position, rounded toward zero.
    int32_t TileID() const;

    void OnRoomSetup() override {}
    void OnRoomActive() override {}
    void OnRoomComplete() override {}
    void OnRoomTeardown() override {}
    float GizmosTileHeight() const override { return -0.1f; }

protected:
    void OnSkinChanged() override {}
};

// TODO(rooms/puzzles): the water's edges, their art and its layout entry.
/// A cell of water.
class RoomItemWater : public RoomItemTile {
    QUOR_TYPE(RoomItemWater);

public:
    Color GizmoColor() const override { return {0, 1, 1, 1}; }
};

} // namespace Rooms
