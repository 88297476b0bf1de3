/*
 * Holds a unit's movement state and forwards each change to its collider state, starting from the
 * mob data or, for units without it, from grounded.
 */
#include "combat/enemies/movement_state_behaviour.h"

#include "combat/enemies/mob_data.h"

#include "combat/space/collider_state_behaviour.h"
#include "combat/units/combat_unit.h"
#include "engine/reflect/register.h"

QUOR_ENUM(MovementStateBehaviour::MovementStates, None, Grounded, Flying, Burrowing, Static, Death, Transition, InMenu,
          Jumping, Swimming, Diving);

void MovementStateBehaviour::OnInitializeUnit(CombatUnit& unit) {
    m_Unit = &unit;
    const Ref<MobData> mob = Cast<MobData>(unit.Data());
    ChangeMovementState(mob ? mob->StartingMovementState() : MovementStates::Grounded);
}

void MovementStateBehaviour::ChangeMovementState(MovementStates state) {
    // Setting the current state again does not reach the collider state.
    if (state == m_CurrentState) return;
    m_CurrentState = state;
    if (const Ref<CombatUnit> unit = m_Unit.Lock()) unit->ColliderState()->SetState(state);
}
