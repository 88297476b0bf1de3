#include "rooms/current_room.h"

#include "core/logging/debug_util.h"
#include "rooms/building/room_builder.h"
#include "rooms/encounters/room_properties.h"
#include "rooms/skins/room_item_skin.h"
#include "run/battle_message.h"

namespace Rooms::CurrentRoom {
namespace {

// TODO(run): read all of these from the chapter director, which passes the builder's values on.
Weak<RoomBuilder> s_Builder;

Ref<RoomBuilder> Builder() {
    Core::DebugUtil::LogOnce("[CurrentRoom] The room is read from its builder until the chapter director exists");
    return s_Builder.Lock();
}

} // namespace

void SetBuilder(const Ref<RoomBuilder>& builder) {
    s_Builder = builder;
}

Ref<SORoomItemSkin> Skin() {
    const auto builder = Builder();
    return builder ? builder->ActiveSkin() : nullptr;
}

Ref<RoomBounds> Bounds() {
    const auto builder = Builder();
    return builder ? builder->Bounds() : nullptr;
}

Ref<SORoomEndcap> EntranceEndcap() {
    const auto builder = Builder();
    return builder ? builder->EntranceEndcap() : nullptr;
}

Ref<SORoomEndcap> ExitEndcap() {
    const auto builder = Builder();
    return builder ? builder->ExitEndcap() : nullptr;
}

Ref<SORoomEndcapVariant> EntranceVariant() {
    const auto builder = Builder();
    return builder ? builder->EntranceVariant() : nullptr;
}

Ref<SORoomEndcapVariant> ExitVariant() {
    const auto builder = Builder();
    return builder ? builder->ExitVariant() : nullptr;
}

std::optional<RoomStates> State() {
    // TODO(run): the chapter director's room state.
    Core::DebugUtil::LogOnce("[CurrentRoom] The room state is unknown until the chapter director exists");
    return std::nullopt;
}

bool IsLastRoom() {
    // TODO(run): whether the chapter director plays its last room.
    Core::DebugUtil::LogOnce("[CurrentRoom] No room is the last until the chapter director exists");
    return false;
}

bool TryGetRoomProperties(Ref<RoomProperties>& properties) {
    // TODO(run): the chapter director's properties of the current room.
    Core::DebugUtil::LogOnce("[CurrentRoom] Rooms have no properties until the chapter director exists");
    properties = nullptr;
    return false;
}

} // namespace Rooms::CurrentRoom
