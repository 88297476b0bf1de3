/*
 * Turns one held input into repeated action requests. Hold stores a pair of actions, Update
 * requests the first through the unit's PlayerCharacterIntention, and Release ends the hold and
 * requests the second. Update does nothing until OnInitializeUnit has found that component.
 */
#include "combat/player/hold_input_behaviour.h"

#include "combat/act/unit_params.h"
#include "combat/stats/character_intention.h"
#include "combat/units/blocking/so_block.h"
#include "combat/units/combat_unit.h"
#include "combat/units/shared_behaviour.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"

QUOR_REGISTER(HoldInputBehaviour) {}

void HoldInputBehaviour::OnInitializeUnit(CombatUnit& unit) {
    m_HoldInput = SharedBehaviour::GetComponent<PlayerCharacterIntention>(*unit.GetSceneObject());
}

void HoldInputBehaviour::Hold(const Ref<SOCombatAction>& hold, const Ref<SOCombatAction>& release,
                              LockPriority priority) {
    if (!hold || !release) return;
    if (m_HoldAction) {
        Release(m_ReleaseAction);
        return;
    }
    m_HoldAction = hold;
    m_ReleaseAction = release;
    m_Priority = priority;
}

void HoldInputBehaviour::Release(const Ref<SOCombatAction>& release) {
    if (!m_ReleaseAction || m_ReleaseAction != release) return;
    m_HoldAction = nullptr;
    // The params are empty until Update has requested the hold, so a press let go before that
    // sends no release action.
    if (m_HoldParams) {
        if (m_HoldInput) m_HoldInput->RequestAction(m_ReleaseAction, m_Priority);
        m_HoldParams = nullptr;
    }
}

void HoldInputBehaviour::Update() {
    if (!m_HoldAction || !m_HoldInput) return;
    if (!m_HoldParams || m_HoldParams->GetState() != ActParams::State::Sequenced) {
        m_HoldParams = m_HoldInput->RequestAction(m_HoldAction, m_Priority);
    }
}
