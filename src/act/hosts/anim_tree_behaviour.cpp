/*
 * Gives act trees the unit they play on: once a unit has been set, new params carry it and its
 * target, and before that the plain object params are used. Changes of the unit's animation speed
 * stat are passed on to the controller.
 */
#include "act/hosts/anim_tree_behaviour.h"

#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_params.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(AnimTreeBehaviour) {}
QUOR_REGISTER(AdditiveTreeBehaviour) {}

void AnimTreeBehaviour::OnInitializeUnit(CombatUnit& unit) {
    m_Unit = &unit;
    unit.Stats()->RegisterStatChangedHandler(CoreUnitStat::AnimationSpeedScale,
                                             Bind(this, &AnimTreeBehaviour::OnSpeedChanged));
}

void AnimTreeBehaviour::OnSpeedChanged() {
    if (m_Unit) m_Controller->SetSpeed(m_Unit->Stats()->GetFloat(CoreUnitStat::AnimationSpeedScale));
}

Ref<ActParams> AnimTreeBehaviour::CreateParams() {
    if (!m_Unit) return ActTreeBehaviour::CreateParams();
    // The target is read as the params are made, so params made earlier keep the one of their
    // time.
    return New<UnitParams>(GetSceneObject(), m_Unit, m_Unit->GetTarget());
}

Ref<ActParams> AdditiveTreeBehaviour::CreateParams() {
    if (!m_Unit) return ActTreeBehaviour::CreateParams();
    return New<UnitParams>(GetSceneObject(), m_Unit, m_Unit->GetTarget());
}

void AdditiveTreeBehaviour::OnHit(HitInstance& hit) {
    if (m_Unit) SendParams(New<HitParams>(*m_Unit, hit));
}
