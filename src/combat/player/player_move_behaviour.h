#pragma once

#include "combat/enemies/move_behaviour.h"
#include "engine/base/event.h"

class MovementStick;

/// Moves the player's unit along the movement stick while the unit's act graph runs its move node, and can face the
/// unit along the motion.
class PlayerMoveBehaviour : public MoveBehaviour {
    QUOR_TYPE(PlayerMoveBehaviour);

public:
    /// Raised by every `SetMoving`, with the new state.
    static Event<bool>& OnPlayerMoved();

    void OnInitializeUnit(CombatUnit& unit) override;
    void SetMoving(bool moving);
    /// Whether the stick moves the unit, in place of whether it moved.
    bool IsMoving() const override { return m_StickMoving; }
    void SetRotationFromMove(bool rotationFromMove) { m_Rotate = rotationFromMove; }
    const Ref<MovementStick>& Stick() const { return m_VStick; }

protected:
    void LateUpdate() override;

private:
    /// The stick of an open menu, or none.
    static Ref<MovementStick> FindStick();

    Ref<MovementStick> m_VStick;
    bool m_StickMoving = false;
    bool m_Rotate = true;
};
