#pragma once

#include <cstdint>
#include <vector>

#include "rooms/items/room_item_ref.h"
#include "rooms/puzzles/room_item_switch.h"

namespace Rooms {

/// The switches of a switchable item, in layout order.
class RoomItemSwitchesRefList : public RoomItemRefList<RoomItem> {};

/// An item driven by switches: a trap, the puzzle chest. With the default trigger state false it is on exactly when
/// all its switches are on; with true it is on until they all are. It can itself be listed as another item's switch.
class RoomItemSwitchable : public RoomItem, public IRoomItemSwitch {
    QUOR_TYPE(RoomItemSwitchable);

public:
    bool DefaultTriggerState() const { return m_DefaultTriggerState; }
    const std::vector<Ref<RoomItem>>& Switches() const { return m_Switches.Items(); }
    int SwitchCount() const { return m_Switches.Count(); }
    /// Entries that are gone or are no switch are skipped.
    bool SwitchedOn() const override;
    const Ref<engine::Transform>& SwitchTransform() const override { return GetTransform(); }

    void OnInitialize() override;
    void OnRoomPre() override;

protected:
    bool m_DefaultTriggerState = false;
    RoomItemSwitchesRefList m_Switches;
};

} // namespace Rooms

/// The layout entry of a switchable item: its default trigger state and the IDs of its switches.
class RoomItemSwitchableDataRef : public Rooms::RoomItemDataRef {
    QUOR_TYPE(RoomItemSwitchableDataRef);

public:
    const std::vector<int32_t>& Triggers() const { return m_Tiggers; }
    void EditorSetTriggers(std::vector<int32_t> triggers) { m_Tiggers = std::move(triggers); }

    bool m_DefaultTriggerState = false;
    std::vector<int32_t> m_Tiggers;
};
