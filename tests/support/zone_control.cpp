/*
 * Sets up a zone-control event for battle tests in two steps: one function writes the component's
 * sheet row, the other builds an event state around that component and hands its controller to the
 * battle context. The sheets have to be loaded between the two calls, because the second looks the
 * row up by ID and uses the result at once.
 */
#include "support/zone_control.h"

#include "core/time/chrono.h"
#include "liveops/events/components/event_component_zone_control.h"
#include "liveops/events/event_commands.h"
#include "liveops/events/event_definition_data.h"
#include "liveops/events/event_state.h"
#include "run/battle_context.h"

namespace test {

void AddZoneControlComponent(SheetTexts& sheets, const std::string& pointsID, const std::string& multiplierGroupID) {
    // Assigning replaces any earlier text of this sheet, so the row is its only one.
    sheets["EventComponentZoneControlData"] =
        "ID,EventPointsID,ZoneWaveBonusMultiplierGroupID\nEvZone_Test," + pointsID + "," + multiplierGroupID;
}

Ref<EventComponentZoneControlController> JoinZoneControlEvent(BattleContext& context) {
    EventStateServer record;
    record.event_id = context.GetEventID();
    record.vis_data_id = "EvVis_Harvest";
    const Ref<EventComponentStateServer> component = New<EventComponentStateServer>();
    component->component_id = "EvZone_Test";
    record.components.emplace(component->component_id, component);
    // The state lives as long as its controller's run: the context keeps the controller, which keeps its row.
    static Ref<EventState> state;
    // A later call overwrites this reference, so only the latest joined event's state is held
    // here.
    state = New<EventState>(record, EventVisDB::Get(record.vis_data_id));
    const auto controller = Cast<EventComponentZoneControlController>(
        EventComponentZoneControlDB::Get("EvZone_Test")->TryCreateEventController(state, *component));
    context.AddEventComponentController(controller);
    return controller;
}

} // namespace test
