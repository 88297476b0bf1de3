#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/asset.h"
#include "rooms/encounters/encounter_settings.h"
#include "rooms/encounters/room_properties.h"

namespace Rooms {
class RoomItemDataRef;
}

/// How a layout is meant to be played, and seen.
struct RoomSettings {
    enum class LayoutTypeEnum { Normal, Boss, Hazard };

    LayoutTypeEnum LayoutType() const { return m_LayoutType; }
    RoomData::CameraTypeEnum Camera() const { return m_Camera; }
    const std::string& ZoneWaveGroupID() const { return m_ZoneWaveGroupID; }

    LayoutTypeEnum m_LayoutType = LayoutTypeEnum::Normal;
    RoomData::CameraTypeEnum m_Camera = RoomData::CameraTypeEnum::Normal;
    std::string m_ZoneWaveGroupID;
};

/// One room's floor plan: its size, the items placed in it and the encounters made for it. Any skin can dress it.
class RoomLayoutData : public engine::DataAsset {
    QUOR_TYPE(RoomLayoutData);

public:
    /// Width along x, length along z, as authored; the room rounds them where it needs whole units.
    Vector2 RoomDimensions() const { return m_RoomDimensions; }
    void SetRoomDimensions(Vector2 dimensions) { m_RoomDimensions = dimensions; }
    const RoomSettings& Settings() const { return m_Settings; }
    RoomSettings& Settings() { return m_Settings; }
    const EncounterSettings& GetEncounterSettings() const { return m_EncounterSettings; }
    EncounterSettings& GetEncounterSettings() { return m_EncounterSettings; }
    /// In layout order; an entry may be empty.
    const std::vector<Ref<Rooms::RoomItemDataRef>>& RoomItemsRefs() const { return m_RoomItemsRefs; }
    std::vector<Ref<Rooms::RoomItemDataRef>>& RoomItemsRefs() { return m_RoomItemsRefs; }

    /// Hands out the next ID for a new entry; the first is 1.
    int32_t GetNextRoomItemID() { return ++m_NextRoomItemID; }
    void ResetNextID();
    /// The sum of the costs of the item templates that the entries name.
    float CalculateRoomItemCost() const;

private:
    Vector2 m_RoomDimensions{0.0f};
    RoomSettings m_Settings;
    EncounterSettings m_EncounterSettings;
    std::vector<Ref<Rooms::RoomItemDataRef>> m_RoomItemsRefs;
    int32_t m_NextRoomItemID = 0;
};
