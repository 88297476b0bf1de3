#pragma once

#include "combat/enemies/move_collision.h"
#include "combat/enemies/movement_state_behaviour.h"
#include "engine/base/destroyed_count.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"

namespace engine {
class CapsuleCollider;
class CharacterController;
class Transform;
} // namespace engine

class CombatUnit;

/// A combat unit's physical shape: the hit-box capsule that attacks cast against, the character controller that moves
/// it, and a capsule matching the controller on a path layer. It reads the unit's size from the capsule of its model,
/// and switches the three on and off and between layers as the unit's movement state changes. The unit owns it.
class ColliderStateBehaviour : public virtual Object {
public:
    using MovementStates = MovementStateBehaviour::MovementStates;

    static constexpr float CONTROLLER_RADIUS_OFFSET = 0.1f;
    static constexpr float MOVE_RADIUS_OFFSET = 0.25f;
    static constexpr float CONTROLLER_MIN_RADIUS = 0.2f;
    static constexpr float CONTROLLER_MIN_HEIGHT = 2.0f;

    void Initialize(CombatUnit& unit);
    /// Puts the hit box under the unit's motion root.
    void PostInitialize();
    /// Keeps the hit box upright on the ground while the model bobs, tilts or jumps. Every frame, from the unit.
    void LateUpdate();
    void SetState(MovementStates state);
    void ScaleUnit(float scalar);

    const Ref<engine::CapsuleCollider>& HitboxCollider() const { return m_HitboxCollider; }
    const Ref<engine::CapsuleCollider>& ControllerCollider() const { return m_ControllerCollider; }
    const Ref<engine::CharacterController>& Controller() const { return m_Controller; }
    /// The model's radius and height.
    Vector2 ModelExtents() const { return m_Extents; }
    float ModelRadius() const { return m_Extents.x; }
    float ModelHeight() const { return m_Extents.y; }
    /// The controller's radius and height.
    Vector2 ControllerExtents() const;
    float ControllerRadius() const { return ControllerExtents().x; }
    float ControllerHeight() const { return ControllerExtents().y; }
    float MoveRadius() const { return ModelRadius() + MOVE_RADIUS_OFFSET; }

    /// Disables what does not belong: colliders that are no capsule, and capsules beyond the first that is no hit box.
    static void GetColliders(CombatUnit& unit, Ref<engine::CapsuleCollider>& model,
                             Ref<engine::CapsuleCollider>& hitbox);
    static Vector2 GetModelExtents(const engine::CapsuleCollider& capsule);
    static Vector2 GetControllerExtents(Vector2 modelExtents);
    static Vector2 GetControllerExtents(const engine::CapsuleCollider& capsule);

private:
    void SetStateMob(MovementStates state);
    void SetStateToon(MovementStates state);
    void AddController(CombatUnit& unit);

    Ref<engine::CapsuleCollider> m_HitboxCollider;
    /// The hit box's transform, read in place by the late update, and the pose stamp at which it last stood upright
    /// on the ground (never one before): while the stamp stays, the late update reads no more of it.
    Ref<engine::Transform> m_Hitbox;
    uint64_t m_UprightAt = ~uint64_t{0};
    /// The hit box as last seen alive, so that the late update reads no lifetime of it while no object has been
    /// destroyed.
    engine::SeenAlive<engine::Transform> m_HitboxSeen;
    /// The hit box's collider likewise, which the late update asks after only once the stamp has moved.
    engine::SeenAlive<engine::CapsuleCollider> m_HitboxColliderSeen;
    Ref<engine::CapsuleCollider> m_ControllerCollider;
    Vector2 m_Extents{0.5f, 2.0f};
    Ref<engine::CharacterController> m_Controller;
    Weak<CombatUnit> m_Unit;
};

/// Which radius of a unit the move search works with.
namespace UnitRadiusExtensions {
float GetRadius(UnitRadius kind, CombatUnit& target);
/// The same, of the unit's collider state; in place, as a move search reads it for every unit.
inline float GetRadius(UnitRadius kind, const ColliderStateBehaviour& colliders) {
    switch (kind) {
        case UnitRadius::Model: return colliders.ModelRadius();
        case UnitRadius::Pathfinding: return colliders.ControllerRadius() - 0.01f;
        default: return colliders.MoveRadius();
    }
}
} // namespace UnitRadiusExtensions
