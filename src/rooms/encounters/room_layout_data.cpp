/*
 * Totals the cost of a layout's placed items, restarts its item numbering and registers the
 * layout's fields for reflection.
 */
#include "rooms/encounters/room_layout_data.h"

#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"
#include "rooms/items/room_item.h"
#include "rooms/items/room_item_data_ref.h"
#include "rooms/zones/zone_data.h"

void RoomLayoutData::ResetNextID() {
    // `GetNextRoomItemID` increments before it returns, so the next ID handed out is the one after
    // the invalid ID.
    m_NextRoomItemID = Rooms::RoomItem::INVALID_ID;
}

float RoomLayoutData::CalculateRoomItemCost() const {
    float cost = 0;
    for (const auto& entry : m_RoomItemsRefs) {
        if (!entry) continue;
        // An entry whose template is not found adds nothing to the total.
        if (const auto prefab = entry->GetRoomItemPrefab()) cost += prefab->Cost();
    }
    return cost;
}

QUOR_ENUM(RoomSettings::LayoutTypeEnum, Normal, Boss, Hazard);

QUOR_REGISTER(RoomSettings) {
    QUOR_FIELDS(m_LayoutType, m_Camera);
    QUOR_FIELD(m_ZoneWaveGroupID).Mark(Data::Validate::String::ForeignKey<ZoneWaveGroupDB>(Data::Blanks::Allowed));
}

QUOR_REGISTER(RoomLayoutData) {
    QUOR_FIELDS(m_RoomDimensions, m_Settings, m_EncounterSettings, m_RoomItemsRefs, m_NextRoomItemID);
}
