/*
 * Works out what kind of room is being entered from its room row, its layout and its position in
 * the run. The layout type gives a first room type, and then waves may turn a normal room into a
 * wave room. Where mobs and waves are looked up depends on whether the room is a legacy row: its
 * encounter ID answers for it, and the layout answers for other rooms.
 */
#include "rooms/encounters/room_properties.h"

#include <algorithm>

#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "rooms/encounters/room_data.h"
#include "rooms/encounters/room_layout_data.h"
#include "rooms/spawners/room_item_spawner_mob_legacy.h"

namespace {

RoomData::RoomTypeEnum TypeOfLayout(RoomSettings::LayoutTypeEnum layoutType, int32_t roomIndex, int32_t roomCount) {
    switch (layoutType) {
        case RoomSettings::LayoutTypeEnum::Hazard: return RoomData::RoomTypeEnum::Hazard;
        case RoomSettings::LayoutTypeEnum::Boss:
            // With 10 rooms, index 9 gives the boss and index 8 a mini boss.
            return roomIndex >= roomCount - 1 ? RoomData::RoomTypeEnum::Boss : RoomData::RoomTypeEnum::MiniBoss;
        default: return RoomData::RoomTypeEnum::Normal;
    }
}

} // namespace

RoomProperties::RoomProperties(const Ref<IRoomData>& roomData, const RoomLayoutData& layout, int32_t currentRoomIndex,
                               int32_t roomCount)
    : m_RoomType(TypeOfLayout(layout.Settings().LayoutType(), currentRoomIndex, roomCount)),
      m_CameraType(layout.Settings().Camera()),
      m_ZoneWaveGroupID(layout.Settings().ZoneWaveGroupID()) {
    bool hasWaves = false;
    if (const auto legacy = Cast<RoomLegacyData>(roomData)) {
        m_HasMobs = !legacy->EncounterID().empty();
        hasWaves = legacy->HasWaves();
    } else {
        // Only legacy spawner entries tell; role spawners do not count.
        m_HasMobs = std::ranges::any_of(layout.RoomItemsRefs(), [](const Ref<Rooms::RoomItemDataRef>& entry) {
            return Is<Rooms::RoomItemSpawnerMobLegacyDataRef>(entry);
        });
        hasWaves = layout.GetEncounterSettings().HasWaves();
    }
    // Runs last because it needs both results; boss, mini boss and hazard rooms keep their type
    // even when they have waves.
    if (m_RoomType == RoomData::RoomTypeEnum::Normal && hasWaves) m_RoomType = RoomData::RoomTypeEnum::Wave;
}

const Ref<RoomProperties>& RoomProperties::EMPTY() {
    // One shared instance, made on the first call.
    static const Ref<RoomProperties> empty = New<RoomProperties>();
    return empty;
}

QUOR_ENUM(RoomData::RoomTypeEnum, Normal, Wave, MiniBoss, Boss, Hazard);
QUOR_ENUM(RoomData::CameraTypeEnum, Normal, Panning);

QUOR_REGISTER(RoomProperties) {
    QUOR_FIELDS(m_RoomType, m_CameraType, m_ZoneWaveGroupID, m_HasMobs);
}
