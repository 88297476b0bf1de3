#pragma once

#include <string>

#include "engine/base/ref.h"
#include "support/tables.h"

class BattleContext;
class EventComponentZoneControlController;

namespace test {

/// The zone-control component row "EvZone_Test", whose points are `pointsID` and whose wave bonus is the group
/// `multiplierGroupID`, added to the sheets.
void AddZoneControlComponent(SheetTexts& sheets, const std::string& pointsID,
                             const std::string& multiplierGroupID = {});

/// Gives the run's context the controller that a zone-control event's state makes of "EvZone_Test", as an event
/// in Main at the start of its runs would.
Ref<EventComponentZoneControlController> JoinZoneControlEvent(BattleContext& context);

} // namespace test
