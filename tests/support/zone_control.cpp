#include "support/zone_control.h"

#include "items/keys/currency_data.h"
#include "liveops/events/event_component_zone_control_controller.h"
#include "run/battle_context.h"

namespace test {

Ref<EventComponentZoneControlController> JoinZoneControlEvent(BattleContext& context, const std::string& pointsID,
                                                              std::string multiplierGroupID) {
    const auto controller =
        New<EventComponentZoneControlController>(CurrencyDB::Get(pointsID), std::move(multiplierGroupID));
    context.AddEventComponentController(controller);
    return controller;
}

} // namespace test
