#pragma once

#include "combat/units/unit_hooks.h"
#include "engine/base/math.h"
#include "engine/scene/behaviour.h"

class UnitMove;

namespace engine {
class CharacterController;
}

/// The base of unit movement: what moves the unit in the late update, and its current direction and speed.
class MoveBehaviour : public engine::Behaviour, public IInitializeUnit {
    QUOR_TYPE(MoveBehaviour);

public:
    void OnInitializeUnit(CombatUnit& unit) override;
    /// The unit's animation speed times its move speed.
    float GetScaledSpeed() const;
    /// The current move, or null.
    virtual Ref<UnitMove> GetMove() const { return nullptr; }
    virtual bool IsMoving() const { return m_Moving; }
    Vector3 Direction() const { return m_Direction; }
    float CurrentSpeed() const { return m_CurrentSpeed; }

protected:
    void LateUpdate() override;
    /// Every unit comes back to the ground plane through its controller, while that is enabled.
    void PressToGround();

    Ref<CombatUnit> m_Unit;
    Ref<engine::CharacterController> m_Controller;
    Vector3 m_LastPosition{0};
    Vector3 m_Direction{0};
    float m_CurrentSpeed = 0;
    Vector3 m_LastMovementForward{0, 0, 1};
    bool m_Moving = false;
    // TODO(combat/enemies): m_MoveProvider and the navigation agent, which the move tracks set.
};
