#pragma once

#include <cstddef>

#include "combat/units/unit_hooks.h"
#include "engine/base/destroyed_count.h"
#include "engine/base/math.h"
#include "engine/scene/behaviour.h"

class UnitMove;

namespace engine {
class CharacterController;
class Transform;
class NavMeshAgent;
} // namespace engine

/// A source of velocity for a unit, in world units per second, such as a track that pushes it a distance.
class IMoveProvider : public virtual Object {
public:
    virtual Vector3 GetVelocity() = 0;
};

/// The base of unit movement: what moves the unit in the late update, and its current direction and speed.
class MoveBehaviour : public engine::Behaviour, public IInitializeUnit {
    QUOR_TYPE(MoveBehaviour);

public:
    void OnInitializeUnit(CombatUnit& unit) override;
    /// The unit's animation speed times its move speed.
    float GetScaledSpeed() const;
    /// The current move, or null; held by the behaviour, so that a look at it counts no reference. Read in place,
    /// without a virtual call: the move searches ask it of every unit they read.
    const Ref<UnitMove>& GetMove() const { return m_Move; }
    virtual Ref<engine::NavMeshAgent> Agent() const { return nullptr; }
    virtual bool IsMoving() const { return false; }
    /// Where the unit is going; its position in the base.
    virtual Vector3 GetDesitination() const;
    /// The unit direction of the last measured travel; zero while not moving.
    Vector3 GetCurrentDirection() const { return m_Direction; }
    /// The length of the last measured travel, per late update; 0 while not moving.
    float GetCurrentSpeed() const { return m_CurrentSpeed; }
    Vector3 Direction() const { return m_Direction; }
    float CurrentSpeed() const { return m_CurrentSpeed; }
    /// The direction of the last move started, or the unit's facing before the first.
    Vector3 GetLastMovementForward() const;
    /// A later provider replaces an earlier one; null clears the slot.
    void SetMoveProvider(const Ref<IMoveProvider>& provider) { m_MoveProvider = provider; }
    const Ref<IMoveProvider>& GetMoveProvider() const { return m_MoveProvider; }

protected:
    void LateUpdate() override;
    /// The unit's place in the move searches' records follows its movement, which no longer heads anywhere.
    void OnDestroy() override;
    /// Sets the current move; the move searches' record of the unit follows.
    void SetMove(Ref<UnitMove> move);
    /// Every unit comes back to the ground plane through its controller, while that is enabled; `height` is where the
    /// unit stands above it. The controller is not looked at while the unit is on the ground.
    void PressToGround(float height);
    /// The unit's character controller, which its collider state adds; null before that.
    const Ref<engine::CharacterController>& Controller();

private:
    // What the late update of every unit reads and writes comes first, in as few lines as it takes, with the move
    // that its kind's update looks at before: a unit that stands costs those lines and no lifetime.
    /// The unit and its transform as last seen alive.
    alignas(16) engine::SeenAlive<CombatUnit> m_UnitSeen;
    engine::SeenAlive<engine::Transform> m_UnitTransformSeen;
    /// The pose stamp of the unit's transform when `m_LastPosition` was read there, while that stood on the ground;
    /// never one otherwise. While the stamp stays, the unit stands where it stood, and the late update reads nothing
    /// more of it.
    uint64_t m_LastPositionAt = ~uint64_t{0};
    /// Set by a kind that walks its unit to a move's end (through `SetMove`); the others hold none.
    Ref<UnitMove> m_Move;

protected:
    Vector3 m_LastPosition{0};
    float m_CurrentSpeed = 0;
    Vector3 m_Direction{0};
    Ref<IMoveProvider> m_MoveProvider;
    Ref<CombatUnit> m_Unit;
    Ref<engine::CharacterController> m_Controller;
    Vector3 m_LastMovementForward{0};

private:
    /// The unit's transform, which the late update reads through `m_UnitTransformSeen`.
    Ref<engine::Transform> m_UnitTransform;

public:
    /// Where what the late update reads begins: its block starts a line of memory there (see `detail::NewInline`).
    static constexpr size_t InlineLineStart();
};

constexpr size_t MoveBehaviour::InlineLineStart() {
    return offsetof(MoveBehaviour, m_UnitSeen);
}
