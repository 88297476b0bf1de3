#pragma once

#include <cstdint>
#include <string>

#include "engine/base/ref.h"

class IRoomData;
class RoomLayoutData;

/// The kinds of room that the rest of the game tells apart.
namespace RoomData {
enum class RoomTypeEnum { Normal, Wave, MiniBoss, Boss, Hazard };
enum class CameraTypeEnum { Normal, Panning };
} // namespace RoomData

namespace RoomTypeExtensions {
/// For `MiniBoss` and `Boss` only.
constexpr bool IsBoss(RoomData::RoomTypeEnum roomType) {
    return roomType == RoomData::RoomTypeEnum::MiniBoss || roomType == RoomData::RoomTypeEnum::Boss;
}
} // namespace RoomTypeExtensions

/// A room row: which layout it is built from.
class IRoomData : public virtual Object {
public:
    virtual std::string RoomLayoutID() const = 0;
};

/// What the rest of the game knows of the current room. It is made once a room's layout has loaded, and never changes.
class RoomProperties : public virtual Object {
    QUOR_TYPE(RoomProperties);

public:
    RoomProperties() = default;
    /// `currentRoomIndex` counts from 0 among the `roomCount` rooms of the run; a boss layout is the run's boss only
    /// in its last room.
    RoomProperties(const Ref<IRoomData>& roomData, const RoomLayoutData& layout, int32_t currentRoomIndex,
                   int32_t roomCount);

    /// Every field at its zero value.
    static const Ref<RoomProperties>& EMPTY();

    RoomData::RoomTypeEnum RoomType() const { return m_RoomType; }
    RoomData::CameraTypeEnum CameraType() const { return m_CameraType; }
    const std::string& ZoneWaveGroupID() const { return m_ZoneWaveGroupID; }
    bool HasMobs() const { return m_HasMobs; }

private:
    RoomData::RoomTypeEnum m_RoomType = RoomData::RoomTypeEnum::Normal;
    RoomData::CameraTypeEnum m_CameraType = RoomData::CameraTypeEnum::Normal;
    std::string m_ZoneWaveGroupID;
    bool m_HasMobs = false;
};
