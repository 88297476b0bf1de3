#pragma once

#include "rooms/puzzles/room_item_tile.h"

class SOTrapModel;

namespace Rooms {

/// Shows one model of the current skin.
class RoomItemGeneric : public RoomItem {
    QUOR_TYPE(RoomItemGeneric);

public:
    Color GizmoColor() const override { return {0, 1, 0, 1}; }

protected:
    void OnSkinChanged() override { AttachArt(m_Model); }

    Ref<SOTrapModel> m_Model;
};

/// A generic item that points the way.
class RoomItemArrow : public RoomItemGeneric {
    QUOR_TYPE(RoomItemArrow);
};

/// A floor tile, drawn at random from the skin's and turned at random.
class RoomItemFloor : public RoomItemTile {
    QUOR_TYPE(RoomItemFloor);

public:
    Color GizmoColor() const override { return {0.6f, 0.4f, 0.2f, 1}; }
    void OnRoomPre() override {}
    void OnRoomPost() override {}

protected:
    void OnSkinChanged() override;
};

} // namespace Rooms
