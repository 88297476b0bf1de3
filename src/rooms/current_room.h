#pragma once

#include <optional>

#include "engine/base/ref.h"

class RoomBounds;
class RoomBuilder;
class RoomProperties;
class SORoomEndcap;
class SORoomEndcapVariant;
class SORoomItemSkin;
enum class RoomStates;

/// What room code reads of the room that is being played. The run's chapter director owns these values.
namespace Rooms::CurrentRoom {

/// The builder of the run's rooms. It is told when it builds a room.
void SetBuilder(const Ref<RoomBuilder>& builder);

Ref<SORoomItemSkin> Skin();
/// Empty before the first room.
Ref<RoomBounds> Bounds();
Ref<SORoomEndcap> EntranceEndcap();
Ref<SORoomEndcap> ExitEndcap();
Ref<SORoomEndcapVariant> EntranceVariant();
Ref<SORoomEndcapVariant> ExitVariant();
/// Empty when nobody knows.
std::optional<RoomStates> State();
bool IsLastRoom();
bool TryGetRoomProperties(Ref<RoomProperties>& properties);

} // namespace Rooms::CurrentRoom
