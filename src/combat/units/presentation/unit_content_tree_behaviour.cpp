/*
 * Runs a unit's content trees at its animation speed scale. Initialization keeps the unit and
 * subscribes to that stat, and each change goes on to the current sequencers. Until a unit is set,
 * the base class makes the params and the speed is 1.
 */
#include "combat/units/presentation/unit_content_tree_behaviour.h"

#include "combat/act/unit_params.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(UnitContentTreeBehaviour) {}

void UnitContentTreeBehaviour::OnInitializeUnit(CombatUnit& unit) {
    m_Unit = &unit;
    unit.Stats()->RegisterStatChangedHandler(CoreUnitStat::AnimationSpeedScale,
                                             Bind(this, &UnitContentTreeBehaviour::OnSpeedChanged));
}

Ref<ActParams> UnitContentTreeBehaviour::CreateParams() {
    if (!m_Unit) return ContentTreeBehaviour::CreateParams();
    return New<UnitParams>(GetSceneObject(), m_Unit, m_Unit->GetTarget());
}

float UnitContentTreeBehaviour::Speed() const {
    return m_Unit ? m_Unit->Stats()->GetFloat(CoreUnitStat::AnimationSpeedScale) : 1;
}

void UnitContentTreeBehaviour::OnSpeedChanged() {
    const float speed = Speed();
    // Each sequencer has a time scale of its own, so those already made must be told of the new
    // speed.
    for (const Ref<ActSequencer>& sequencer : Sequencers()) sequencer->SetTimeScale(speed);
}
