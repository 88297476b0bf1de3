#pragma once

#include "engine/base/ref.h"

class CombatUnit;

/// How a unit moves now: on the ground, flying, dead and so on. A change reaches the unit's colliders.
class MovementStateBehaviour : public virtual Object {
public:
    enum class MovementStates {
        None,
        Grounded,
        Flying,
        Burrowing,
        Static,
        Death,
        Transition,
        InMenu,
        Jumping,
        Swimming,
        Diving
    };

    /// Burrowing, jumping and diving: a mob's hit box is off, so nothing can hit it.
    static bool TakesNoHits(MovementStates state) {
        return state == MovementStates::Burrowing || state == MovementStates::Jumping ||
               state == MovementStates::Diving;
    }

    void OnInitializeUnit(CombatUnit& unit);
    MovementStates CurrentState() const { return m_CurrentState; }
    void ChangeMovementState(MovementStates state);

private:
    Weak<CombatUnit> m_Unit;
    MovementStates m_CurrentState = MovementStates::None;
};
