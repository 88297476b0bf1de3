/*
 * Moves a unit by its velocity provider, brings it back to the ground and measures how far it went
 * between late updates. Initialization has to come first, since the late update does nothing
 * without a living unit. The pose stamp links the steps: while it stays the same for a grounded
 * unit, the position is not read again.
 */
#include "combat/enemies/move_behaviour.h"

#include "combat/space/collider_state_behaviour.h"
#include "combat/space/unit_places.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/unit_move.h"
#include "core/util/util.h"
#include "engine/physics/character_controller.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

QUOR_REGISTER(MoveBehaviour) {}

void MoveBehaviour::OnInitializeUnit(CombatUnit& unit) {
    m_Unit = &unit;
    m_UnitTransform = unit.GetTransform();
    // What was seen of an earlier unit must not answer for this one.
    m_UnitSeen.Forget();
    m_UnitTransformSeen.Forget();
    m_LastPosition = unit.GetPosition();
    // No stamp counts as read yet, so the first late update reads the position and presses the
    // unit down.
    m_LastPositionAt = ~uint64_t{0};
    m_Controller = nullptr;
    Controller();
}

void MoveBehaviour::OnDestroy() {
    // A destroyed movement heads nowhere: the searches then take where the unit stands.
    if (CombatUnit* unit = m_Unit.Get()) UnitPlaces::MarkChanged(*unit);
}

void MoveBehaviour::SetMove(Ref<UnitMove> move) {
    m_Move = std::move(move);
    if (CombatUnit* unit = m_Unit.Get()) UnitPlaces::MarkChanged(*unit);
}

// Prefers the controller of the collider state and searches the children only without one. A null
// result is not remembered, so each call looks again until a controller is found.
const Ref<engine::CharacterController>& MoveBehaviour::Controller() {
    if (!m_Controller && m_Unit) {
        if (const Ref<ColliderStateBehaviour>& colliders = m_Unit->ColliderState())
            m_Controller = colliders->Controller();
        if (!m_Controller) m_Controller = m_Unit->GetComponentInChildren<engine::CharacterController>();
    }
    return m_Controller;
}

float MoveBehaviour::GetScaledSpeed() const {
    const Ref<AppliedStats> stats = m_Unit->Stats();
    return stats->GetFloat(CoreUnitStat::AnimationSpeedScale) * stats->GetFloat(CoreUnitStat::MoveSpeed);
}

Vector3 MoveBehaviour::GetDesitination() const {
    return m_Unit ? m_Unit->GetPosition() : Vector3{0};
}

Vector3 MoveBehaviour::GetLastMovementForward() const {
    if (m_LastMovementForward != Vector3{0} || !m_Unit) return m_LastMovementForward;
    return m_Unit->GetTransform()->Forward();
}

void MoveBehaviour::PressToGround(float height) {
    if (std::abs(height) < Core::Util::EPSILON) return;
    const Ref<engine::CharacterController>& controller = Controller();
    // A negative height works too: at -0.2 the motion is 0.2 upwards.
    if (controller && controller->IsActiveAndEnabled()) controller->Move(engine::Axis::Down * height);
}

void MoveBehaviour::LateUpdate() {
    if (!m_UnitSeen.Of(m_Unit)) return;
    if (m_MoveProvider && Controller()) {
        // Only the animation speed scales the push, not the move speed: a velocity of 4 at scale
        // 0.5 over 0.02 seconds moves 0.04 units.
        const float scale = m_Unit->Stats()->GetFloat(CoreUnitStat::AnimationSpeedScale);
        Controller()->Move(m_MoveProvider->GetVelocity() * scale * engine::Time::DeltaTime());
    }
    // One destroyed and not yet let go is still read, as the reference would give it.
    engine::Transform* const seen = m_UnitTransformSeen.Of(m_UnitTransform);
    const engine::Transform& transform = seen ? *seen : *m_UnitTransform;
    // Read after the provider's push, so that a push in this update counts as movement.
    const uint64_t stamp = transform.PoseStamp();
    Vector3 position = m_LastPosition;
    // Unmoved since the last late update, and on the ground then: nothing to press, and it stands where it stood.
    if (stamp != m_LastPositionAt) {
        PressToGround(transform.Position().y);
        position = transform.Position();
        // The stamp is read again because pressing may have moved the transform. A unit still off
        // the ground gets the value that never matches, so the next update presses it again.
        m_LastPositionAt = std::abs(position.y) < Core::Util::EPSILON ? transform.PoseStamp() : ~uint64_t{0};
    }
    if (IsMoving()) {
        const Vector3 travel = position - m_LastPosition;
        const float length = engine::Magnitude(travel);
        if (length >= Core::Util::EPSILON) {
            m_Direction = travel / length;
            m_CurrentSpeed = length;
        } else {
            // A unit that is moving but blocked keeps its last direction and a tiny speed, so it
            // does not read as standing.
            m_CurrentSpeed = Core::Util::EPSILON;
        }
    } else {
        m_Direction = Vector3{0};
        m_CurrentSpeed = 0;
    }
    // Also stored while not moving, so that a shift made at rest is not measured as travel once a
    // move begins.
    m_LastPosition = position;
}
