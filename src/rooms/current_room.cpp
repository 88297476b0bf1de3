#include "rooms/current_room.h"

#include "core/logging/debug_util.h"
#include "rooms/building/room_builder.h"
#include "rooms/encounters/room_properties.h"
#include "rooms/skins/room_item_skin.h"
#include "run/battle_message.h"
#include "run/chapter_director.h"

namespace Rooms::CurrentRoom {
namespace {

Weak<RoomBuilder> s_Builder;

/// The chapter director's builder; without a run, the builder that built last.
Ref<RoomBuilder> Builder() {
    if (const auto chapter = Director::Get<ChapterDirector>()) return chapter->Builder();
    Core::DebugUtil::LogOnce("[CurrentRoom] There is no chapter director: the room is read from its builder");
    return s_Builder.Lock();
}

} // namespace

void SetBuilder(const Ref<RoomBuilder>& builder) {
    s_Builder = builder;
}

Ref<SORoomItemSkin> Skin() {
    if (const auto chapter = Director::Get<ChapterDirector>()) return chapter->Skin();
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
    if (const auto chapter = Director::Get<ChapterDirector>()) return chapter->ExitEndcap();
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
    if (const auto chapter = Director::Get<ChapterDirector>()) return chapter->RoomState();
    return std::nullopt;
}

bool IsLastRoom() {
    const auto chapter = Director::Get<ChapterDirector>();
    return chapter && chapter->IsLastRoom();
}

bool TryGetRoomProperties(Ref<RoomProperties>& properties) {
    properties = nullptr;
    const auto chapter = Director::Get<ChapterDirector>();
    return chapter && chapter->TryGetRoomProperties(properties);
}

} // namespace Rooms::CurrentRoom
