#include "combat/enemies/move_behaviour.h"

#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "engine/physics/character_controller.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"

QUOR_REGISTER(MoveBehaviour) {}

void MoveBehaviour::OnInitializeUnit(CombatUnit& unit) {
    m_Unit = &unit;
    m_LastPosition = unit.GetPosition();
    m_Controller = unit.GetComponent<engine::CharacterController>();
}

float MoveBehaviour::GetScaledSpeed() const {
    const Ref<AppliedStats> stats = m_Unit->Stats();
    return stats->GetFloat(CoreUnitStat::AnimationSpeedScale) * stats->GetFloat(CoreUnitStat::MoveSpeed);
}

void MoveBehaviour::PressToGround() {
    if (!m_Controller || !m_Controller->IsActiveAndEnabled()) return;
    const float height = m_Unit->GetPosition().y;
    if (std::abs(height) >= 1e-5f) m_Controller->Move(engine::Axis::Down * height);
}

void MoveBehaviour::LateUpdate() {
    if (!m_Unit) return;
    PressToGround();
    const Vector3 position = m_Unit->GetPosition();
    const Vector3 step = position - m_LastPosition;
    const float seconds = engine::Time::DeltaTime();
    m_Moving = engine::Magnitude(step) > 1e-5f && seconds > 0;
    if (m_Moving) {
        m_Direction = engine::Normalized(step);
        m_CurrentSpeed = engine::Magnitude(step) / seconds;
        m_LastMovementForward = m_Direction;
    } else {
        m_Direction = Vector3{0};
        m_CurrentSpeed = 0;
    }
    m_LastPosition = position;
}
