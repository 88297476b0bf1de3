/*
 * Dresses floor tiles in a random tile of the skin and registers the simple item kinds.
 */
#include "rooms/items/room_item_generic.h"

#include "engine/base/containers.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "rooms/skins/room_item_skin.h"
#include "rooms/traps/trap_model.h"

namespace Rooms {

void RoomItemFloor::OnSkinChanged() {
    const auto& tiles = m_CurrentSkin->FloorTiles();
    // A skin without floor tiles leaves the earlier art in place.
    if (tiles.empty()) return;
    AttachArt(At(tiles, engine::Random::Range(0, CountOf(tiles))), true);
}

} // namespace Rooms

QUOR_REGISTER(Rooms::RoomItemGeneric) {
    QUOR_FIELDS(m_Model);
}

QUOR_REGISTER(Rooms::RoomItemArrow) {}
QUOR_REGISTER(Rooms::RoomItemFloor) {}
