#include "liveops/events/components/event_component_zone_control.h"

#include "engine/reflect/register.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"
#include "liveops/events/event_definition_data.h"
#include "rooms/traps/trap_model.h"
#include "rooms/zones/zone_data.h"
#include "run/chapters/chapter_data.h"

QUOR_REGISTER(EventComponentZoneControlData) {
    QUOR_FIELDS(m_EventPointsID, m_Model, m_ZoneWaveBonusMultiplierGroupID, m_EventMobModifiersGroupID,
                m_DefaultStartingPoints);
}
QUOR_REGISTER(EventComponentZoneControlDB) {}

Ref<ItemData> EventComponentZoneControlData::EventPoints() const {
    Ref<KeyData> key;
    if (!KeyCatalog::TryGetFromCatalog(m_EventPointsID, key)) return nullptr;
    return Cast<ItemData>(key);
}

Ref<EventControllerBase> EventComponentZoneControlData::TryCreateEventController(
    const Ref<EventState>& eventState, const EventComponentStateServer& serverComponent) {
    return EventComponentZoneControlController::TryCreate(this, eventState, serverComponent);
}

void EventComponentZoneControlDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<EventPointsDB>());
    dependencies.push_back(&TypeOf<ZoneWaveBonusMultiplierDB>());
    dependencies.push_back(&TypeOf<EventMobModifierDB>());
    dependencies.push_back(&TypeOf<ChapterDataDB>());
}

bool EventComponentZoneControlDB::IsChapterEvent(const std::string& chapterID) {
    for (const Ref<EventComponentZoneControlData>& row : GetValues()) {
        if (row->ChapterID() == chapterID) return true;
    }
    return false;
}

void EventComponentZoneControlController::Play(const std::string& consumablesMenuContextUUID) {
    if (const Ref<EventComponentZoneControlData> row = Data()) {
        StartEventChapterBattle(*row, EventID(), consumablesMenuContextUUID, m_EventIntroMenuContextUUID);
    }
}

Ref<ItemData> EventComponentZoneControlController::EventPoints() const {
    const Ref<EventComponentZoneControlData> row = Data();
    return row ? row->EventPoints() : nullptr;
}

std::string EventComponentZoneControlController::ZoneWaveBonusMultiplierGroupID() const {
    const Ref<EventComponentZoneControlData> row = Data();
    return row ? row->ZoneWaveBonusMultiplierGroupID() : std::string();
}
