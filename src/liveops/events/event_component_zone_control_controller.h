#pragma once

#include <string>
#include <utility>

#include "engine/base/ref.h"

class ItemData;

/// The zone-control component of a running live event, as the event's runs see it: the item that its zones' points
/// are, and the multiplier group by which the wave a run reached raises those points at the end.
class EventComponentZoneControlController : public virtual Object {
public:
    EventComponentZoneControlController(Ref<ItemData> eventPoints, std::string zoneWaveBonusMultiplierGroupID)
        : m_EventPoints(std::move(eventPoints)),
          m_ZoneWaveBonusMultiplierGroupID(std::move(zoneWaveBonusMultiplierGroupID)) {}

    const Ref<ItemData>& EventPoints() const { return m_EventPoints; }
    const std::string& ZoneWaveBonusMultiplierGroupID() const { return m_ZoneWaveBonusMultiplierGroupID; }
    // TODO(liveops/events): after an event battle, multiply the run's points rewards by the group's multiplier for
    // the wave controller's current wave (1 for an unknown group) and truncate them, as the battle-complete menu shows.

private:
    Ref<ItemData> m_EventPoints;
    std::string m_ZoneWaveBonusMultiplierGroupID;
};
