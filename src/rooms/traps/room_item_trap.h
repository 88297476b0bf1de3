#pragma once

#include <string>

#include "combat/stats/so_definable_values.h"
#include "data/authoring/pickers.h"
#include "rooms/puzzles/room_item_switchable.h"

class SOTrapModel;
class Trap;
class TrapTriggerSwitch;

namespace Rooms {

/// A trap placed by a room's layout. It wears the skin's art for its model, and initialises the trap on its object
/// from the trap stat table once, when the room's skin is first put on.
class RoomItemTrap : public RoomItemSwitchable {
    QUOR_TYPE(RoomItemTrap);

public:
    const std::string& TrapID() const { return m_TrapID; }
    const Ref<::TrapTriggerSwitch>& GetTrapTriggerSwitch() const { return m_TrapTriggerSwitch; }
    const Ref<::Trap>& GetTrap() const { return m_Trap; }

    void OnInitialize() override;
    Color GizmoColor() const override { return {0, 0, 1, 1}; }

protected:
    void OnSkinChanged() override;

    Ref<SOTrapModel> m_Model;
    std::string m_TrapID;
    Ref<::TrapTriggerSwitch> m_TrapTriggerSwitch;
    Ref<::Trap> m_Trap;
};

} // namespace Rooms

/// The layout entry of a trap item: the named values of this placement.
class RoomItemTrapDataRef : public RoomItemSwitchableDataRef {
    QUOR_TYPE(RoomItemTrapDataRef);

public:
    SODefinableValues m_TrapVals;
};

namespace QuorPicker {

/// Offers the trap room items of the item folder.
struct RoomItemTrapAttribute : UberPicker::AssetAttribute {
    RoomItemTrapAttribute() : AssetAttribute(true, "Assets/Prefabs/Rooms/RoomItems/UsableItems/Locator/Traps") {}
};

} // namespace QuorPicker
