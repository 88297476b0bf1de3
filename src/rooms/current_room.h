#pragma once

#include <optional>

#include "engine/base/ref.h"

namespace engine {
class SceneObject;
}
class RoomBounds;
class RoomBuilder;
class RoomLayoutData;
class RoomProperties;
class SORoomEndcap;
class SORoomEndcapVariant;
class SORoomItemSkin;
class ChapterDirector;
enum class RoomStates;

/// What room code reads of the room that is being played: the chapter director's values. Without a run (a tool, or a
/// test that drives rooms itself) the builder that built last stands in, and the state and properties are unknown.
namespace Rooms::CurrentRoom {

/// Every build tells it its builder.
void SetBuilder(const Ref<RoomBuilder>& builder);
/// The chapter director tells it of itself while it is registered, from its creation to its destruction, so that the
/// reads below, a shot's or a mob's move's among them, look nothing up in the registry of services.
void SetChapter(const Ref<ChapterDirector>& chapter);

Ref<SORoomItemSkin> Skin();
/// Empty before the first room.
Ref<RoomBounds> Bounds();
/// The same without a reference of its own, for a read that is over before the room can change: a shot asks it at
/// each flight's start.
const RoomBounds* PresentBounds();
/// The layout that the room was built from; empty before the first room.
Ref<RoomLayoutData> Layout();
Ref<SORoomEndcap> EntranceEndcap();
Ref<SORoomEndcap> ExitEndcap();
Ref<SORoomEndcapVariant> EntranceVariant();
Ref<SORoomEndcapVariant> ExitVariant();
/// The exit piece that stands in the room; empty before the first room.
Ref<engine::SceneObject> ExitPiece();
/// Empty without a run.
std::optional<RoomStates> State();
/// False without a run.
bool IsLastRoom();
bool TryGetRoomProperties(Ref<RoomProperties>& properties);

} // namespace Rooms::CurrentRoom
