#include "fx/animation/unit_animation_speed_behaviour.h"

#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "engine/reflect/register.h"
#include "fx/animation/animation_behaviour2.h"

QUOR_REGISTER(UnitAnimationSpeedBehaviour) {}

void UnitAnimationSpeedBehaviour::OnInitializeUnit(CombatUnit& unit) {
    m_Unit = &unit;
    unit.Stats()->RegisterActSpeedChangedHandler(Bind(this, &UnitAnimationSpeedBehaviour::OnSpeedChanged));
    m_Animation = unit.GetOrAddSharedComponent<AnimationBehaviour2>();
    // Its acts play at its attack speed from the start (talents, an elite's affix); its clips keep pace with them.
    if (unit.Stats()->ActSpeed() != 1) OnSpeedChanged();
}

void UnitAnimationSpeedBehaviour::OnSpeedChanged() {
    if (m_Unit && m_Animation) m_Animation->SetSpeed(m_Unit->Stats()->ActSpeed());
}
