/*
 * Connects a room layout item to the trap component on the same object. Initialising finds that
 * trap and hands it the placement's values; a skin change attaches the model's art and lets the
 * trap initialise itself from this item.
 */
#include "rooms/traps/room_item_trap.h"

#include "core/logging/debug_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "rooms/traps/trap.h"
#include "rooms/traps/trap_model.h"
#include "rooms/traps/trap_triggers.h"

namespace Rooms {

void RoomItemTrap::OnInitialize() {
    RoomItemSwitchable::OnInitialize();
    m_Trap = GetComponent<::Trap>();
    if (!m_Trap) {
        Core::DebugUtil::DevException(
            Concat(Name(), " RoomItemTrap.OnSetup() Room item does not have a trap attached"));
        return;
    }
    // The cast gives null for an entry of another kind, and the trap is then handed no placement
    // values.
    if (const auto data = Cast<RoomItemTrapDataRef>(m_Data)) m_Trap->InitValues(data->m_TrapVals);
}

void RoomItemTrap::OnSkinChanged() {
    if (m_Model) AttachArt(m_Model);
    // A later skin change only changes the art: initialising again would leave the earlier stat set and copies behind.
    if (m_Trap && !m_Trap->IsInitialized()) m_Trap->InitializeFromRoom(*this);
}

} // namespace Rooms

QUOR_REGISTER(Rooms::RoomItemTrap) {
    QUOR_FIELDS(m_Model, m_TrapTriggerSwitch);
    QUOR_FIELD(m_TrapID).Mark(Data::Validate::String::ForeignKey<TrapStatDB>(Data::Blanks::Allowed));
}

QUOR_REGISTER(RoomItemTrapDataRef) {
    QUOR_FIELDS(m_TrapVals);
}
