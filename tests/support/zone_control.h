#pragma once

#include <string>

#include "engine/base/ref.h"

class BattleContext;
class EventComponentZoneControlController;

namespace test {

/// Stands in for a zone-control live event, which live events do not start yet: gives the run's context the
/// controller that such an event's state would have, with the currency `pointsID` as the event's points.
Ref<EventComponentZoneControlController> JoinZoneControlEvent(BattleContext& context, const std::string& pointsID,
                                                              std::string multiplierGroupID = {});

} // namespace test
