#pragma once

#include <vector>

#include "engine/base/ref.h"

namespace Rooms {
class RoomItemSwitchPressZone;
}

/// Hands out a room's press zones to zone waves: a zone of the wave just ended is drawn again only when no other zone
/// is left. Draws come from the general random source.
class RoomItemSwitchZoneSelector {
public:
    using Zones = std::vector<Ref<Rooms::RoomItemSwitchPressZone>>;

    /// Adopts the room's press zones as the available ones.
    explicit RoomItemSwitchZoneSelector(Zones zones) : m_Available(std::move(zones)) {}

    /// False when no zone is left in the available or the previous ones.
    bool TryGet(Ref<Rooms::RoomItemSwitchPressZone>& selected);
    /// Before each new wave: the previous wave's zones become available again, the current wave's become previous.
    void ReturnAll();
    /// Moves every entry of `currentList` to the end of `desiredList`, in order.
    static void ChangeItemsToList(Zones& currentList, Zones& desiredList);

    const Zones& Available() const { return m_Available; }
    const Zones& Occupied() const { return m_Occupied; }
    const Zones& Previous() const { return m_Previous; }

private:
    Zones m_Available;
    Zones m_Occupied;
    Zones m_Previous;
};
