#include "rooms/encounters/room_properties.h"

#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "rooms/encounters/room_layout_data.h"

namespace {

RoomData::RoomTypeEnum TypeOfLayout(RoomSettings::LayoutTypeEnum layoutType, int32_t roomIndex, int32_t roomCount) {
    switch (layoutType) {
        case RoomSettings::LayoutTypeEnum::Hazard: return RoomData::RoomTypeEnum::Hazard;
        case RoomSettings::LayoutTypeEnum::Boss:
            return roomIndex >= roomCount - 1 ? RoomData::RoomTypeEnum::Boss : RoomData::RoomTypeEnum::MiniBoss;
        default: return RoomData::RoomTypeEnum::Normal;
    }
}

} // namespace

RoomProperties::RoomProperties([[maybe_unused]] const Ref<IRoomData>& roomData, const RoomLayoutData& layout,
                               int32_t currentRoomIndex, int32_t roomCount)
    : m_RoomType(TypeOfLayout(layout.Settings().LayoutType(), currentRoomIndex, roomCount)),
      m_CameraType(layout.Settings().Camera()),
      m_ZoneWaveGroupID(layout.Settings().ZoneWaveGroupID()) {
    // TODO(rooms/encounters): a legacy room row decides from its own encounter whether the room has mobs and waves.
    // TODO(rooms/spawners): otherwise the room has mobs when the layout holds a legacy mob-spawner entry.
    Core::DebugUtil::LogOnce("[RoomProperties] No room is known to have mobs until the spawners and room rows exist");
    if (m_RoomType == RoomData::RoomTypeEnum::Normal && layout.GetEncounterSettings().HasWaves())
        m_RoomType = RoomData::RoomTypeEnum::Wave;
}

const Ref<RoomProperties>& RoomProperties::EMPTY() {
    static const Ref<RoomProperties> empty = New<RoomProperties>();
    return empty;
}

QUOR_ENUM(RoomData::RoomTypeEnum, Normal, Wave, MiniBoss, Boss, Hazard);
QUOR_ENUM(RoomData::CameraTypeEnum, Normal, Panning);

QUOR_REGISTER(RoomProperties) {
    QUOR_FIELDS(m_RoomType, m_CameraType, m_ZoneWaveGroupID, m_HasMobs);
}
