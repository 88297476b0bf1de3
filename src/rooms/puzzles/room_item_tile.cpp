#include "rooms/puzzles/room_item_tile.h"

#include "engine/base/numeric.h"
#include "engine/reflect/register.h"

namespace Rooms {

int32_t RoomItemTile::TileID() const {
    const Vector3 position = GetTransform()->Position();
    return engine::ToInt(position.x + position.z * static_cast<float>(TILEKEY));
}

} // namespace Rooms

QUOR_REGISTER(Rooms::RoomItemTile) {}
QUOR_REGISTER(Rooms::RoomItemWater) {}
