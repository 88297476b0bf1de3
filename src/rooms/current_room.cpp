#include "rooms/current_room.h"

#include <utility>

#include "core/logging/debug_util.h"
#include "engine/scene/scene_object.h"
#include "rooms/building/room_builder.h"
#include "rooms/encounters/room_layout_data.h"
#include "rooms/encounters/room_properties.h"
#include "rooms/skins/room_item_skin.h"
#include "run/battle_message.h"
#include "run/chapter_director.h"

namespace Rooms::CurrentRoom {
namespace {

Weak<RoomBuilder> s_Builder;
/// The registered chapter director, or none: what `Director::Get<ChapterDirector>` gives.
Ref<ChapterDirector> s_Chapter;

const Ref<ChapterDirector>& Chapter() {
    return s_Chapter;
}

/// The chapter director's builder; without a run, the builder that built last. Null when there is none, or it is
/// destroyed. A plain pointer, read through the references where they lie, for a read that is over at once.
RoomBuilder* PresentBuilder() {
    if (const Ref<ChapterDirector>& chapter = Chapter()) {
        const Ref<RoomBuilder>& builder = chapter->Builder();
        return builder ? builder.Get() : nullptr;
    }
    // Without a run every shot asks this: the flag spares each of them the search of what was logged.
    static bool s_Told = false;
    if (!std::exchange(s_Told, true)) [[unlikely]]
        Core::DebugUtil::LogOnce("[CurrentRoom] There is no chapter director: the room is read from its builder");
    return s_Builder ? s_Builder.Get() : nullptr;
}

Ref<RoomBuilder> Builder() {
    return PresentBuilder();
}

/// One of the builder's values, or none before the first room.
template <class T>
Ref<T> FromBuilder(Ref<T> (*read)(const RoomBuilder&)) {
    const auto builder = Builder();
    return builder ? read(*builder) : nullptr;
}

} // namespace

void SetBuilder(const Ref<RoomBuilder>& builder) {
    s_Builder = builder;
}

void SetChapter(const Ref<ChapterDirector>& chapter) {
    s_Chapter = chapter;
}

Ref<SORoomItemSkin> Skin() {
    if (const Ref<ChapterDirector> chapter = Chapter()) return chapter->Skin();
    return FromBuilder<SORoomItemSkin>(
        [](const RoomBuilder& builder) -> Ref<SORoomItemSkin> { return builder.ActiveSkin(); });
}

Ref<RoomBounds> Bounds() {
    return FromBuilder<RoomBounds>([](const RoomBuilder& builder) -> Ref<RoomBounds> { return builder.Bounds(); });
}

const RoomBounds* PresentBounds() {
    const RoomBuilder* builder = PresentBuilder();
    if (!builder) return nullptr;
    const Ref<RoomBounds>& bounds = builder->Bounds();
    return bounds ? bounds.Get() : nullptr;
}

Ref<RoomLayoutData> Layout() {
    return FromBuilder<RoomLayoutData>(
        [](const RoomBuilder& builder) -> Ref<RoomLayoutData> { return builder.LayoutData(); });
}

Ref<SORoomEndcap> EntranceEndcap() {
    return FromBuilder<SORoomEndcap>(
        [](const RoomBuilder& builder) -> Ref<SORoomEndcap> { return builder.EntranceEndcap(); });
}

Ref<SORoomEndcap> ExitEndcap() {
    if (const Ref<ChapterDirector> chapter = Chapter()) return chapter->ExitEndcap();
    return FromBuilder<SORoomEndcap>(
        [](const RoomBuilder& builder) -> Ref<SORoomEndcap> { return builder.ExitEndcap(); });
}

Ref<SORoomEndcapVariant> EntranceVariant() {
    return FromBuilder<SORoomEndcapVariant>(
        [](const RoomBuilder& builder) -> Ref<SORoomEndcapVariant> { return builder.EntranceVariant(); });
}

Ref<SORoomEndcapVariant> ExitVariant() {
    return FromBuilder<SORoomEndcapVariant>(
        [](const RoomBuilder& builder) -> Ref<SORoomEndcapVariant> { return builder.ExitVariant(); });
}

Ref<engine::SceneObject> ExitPiece() {
    return FromBuilder<engine::SceneObject>(
        [](const RoomBuilder& builder) -> Ref<engine::SceneObject> { return builder.Exit(); });
}

std::optional<RoomStates> State() {
    if (const Ref<ChapterDirector> chapter = Chapter()) return chapter->RoomState();
    return std::nullopt;
}

bool IsLastRoom() {
    const Ref<ChapterDirector> chapter = Chapter();
    return chapter && chapter->IsLastRoom();
}

bool TryGetRoomProperties(Ref<RoomProperties>& properties) {
    properties = nullptr;
    const Ref<ChapterDirector> chapter = Chapter();
    return chapter && chapter->TryGetRoomProperties(properties);
}

} // namespace Rooms::CurrentRoom
