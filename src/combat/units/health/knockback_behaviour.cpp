/*
 * Turns knockback power into a push that is spread over several frames. ApplyKnockback spends
 * resistance and, once none is left, adds to a pending offset; Update refills the resistance up to
 * its cap, and LateUpdate pays the offset out through the character controller.
 */
#include "combat/units/health/knockback_behaviour.h"

#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_instance.h"
#include "engine/physics/character_controller.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"

QUOR_REGISTER(KnockbackBehaviour) {
    QUOR_FIELDS(m_KnockbackSpeed, m_PowerResistance, m_PowerResistRegenPerSec, m_DistReductionPct, m_CanBeKnockedBack);
}

void KnockbackBehaviour::OnInitializeUnit(CombatUnit& unit) {
    m_Controller = unit.GetSharedComponent<engine::CharacterController>();
    m_Resistance = 0;
}

void KnockbackBehaviour::ApplyKnockback(const HitInstance& hit, float power, float distance) {
    if (!m_CanBeKnockedBack) return;
    // With a resistance of 4 and no refill, a power of 3 leaves 1 and no push; a second 3 gives
    // -2, so the unit is pushed and the resistance returns to 4.
    m_Resistance -= power;
    if (m_Resistance > 0) return;
    m_Resistance = m_PowerResistance.Value();
    Vector3 normal = hit.GetHitLocation().Normal;
    normal.y = 0;
    m_Offset -= normal * (1 - m_DistReductionPct.Value()) * distance;
}

void KnockbackBehaviour::Update() {
    m_Resistance = std::min(m_Resistance + m_PowerResistRegenPerSec.Value() * engine::Time::DeltaTime(),
                            m_PowerResistance.Value());
}

void KnockbackBehaviour::LateUpdate() {
    if (engine::SqrMagnitude(m_Offset) == 0) return;
    const float step = m_KnockbackSpeed.Value() * engine::Time::DeltaTime();
    Vector3 motion = m_Offset;
    if (engine::Magnitude(m_Offset) < step) {
        m_Offset = Vector3{0};
    } else {
        motion = engine::Normalized(m_Offset) * step;
        m_Offset -= motion;
    }
    // The offset has already been reduced, so motion due while the controller is absent or
    // disabled is dropped, not saved up.
    if (m_Controller && m_Controller->Enabled()) m_Controller->Move(motion);
}
