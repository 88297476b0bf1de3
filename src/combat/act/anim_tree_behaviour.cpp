/*
 * Links a unit to its act trees: playback speed follows the unit's act speed, waiting button
 * params can be filtered by priority, and new params carry the unit. OnInitializeUnit must run
 * first, as speed and unit params rest on m_Unit; until then CreateParams falls back to the base's
 * params.
 */
#include "combat/act/anim_tree_behaviour.h"

#include "combat/stats/applied_stats.h"
#include "combat/stats/character_intention.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_params.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(AnimTreeBehaviour) {}
QUOR_REGISTER(AdditiveTreeBehaviour) {}

void AnimTreeBehaviour::OnInitializeUnit(CombatUnit& unit) {
    m_Unit = &unit;
    unit.Stats()->RegisterActSpeedChangedHandler(Bind(this, &AnimTreeBehaviour::OnSpeedChanged));
    // A unit that comes with attack speed (talents, an elite's affix) plays at it from its first node on.
    OnSpeedChanged();
}

bool AnimTreeBehaviour::IntentionFilter::AllowParams(const Ref<ActParams>& params) {
    const auto intention = Cast<IntentionParams>(params);
    // Params that are not intentions pass whatever the lock is; true keeps them.
    if (!intention || CharacterIntention::AllowAction(intention->GetPriority(), m_LockPriority)) return true;
    Core::DebugUtil::Warning(m_Owner->Name(), " AnimTreeController.ClearIntentionParams() skipping button params ",
                             intention->ToString());
    return false;
}

void AnimTreeBehaviour::ClearIntentionParams(int lockPriority) {
    if (!m_Controller) return;
    // Must precede the filtering, because AllowParams compares each intention with this priority.
    m_IntentionFilter.SetLockPriority(lockPriority);
    m_Controller->FilterParams(m_IntentionFilter);
}

void AnimTreeBehaviour::OnSpeedChanged() {
    // A change that comes before the unit or controller exists is skipped, not stored; the next
    // call reads the current speed afresh.
    if (m_Unit && m_Controller) m_Controller->SetSpeed(m_Unit->Stats()->ActSpeed());
}

Ref<ActParams> AnimTreeBehaviour::CreateParams() {
    if (!m_Unit) return ActTreeBehaviour::CreateParams();
    return New<UnitParams>(*m_Unit);
}

Ref<ActParams> AdditiveTreeBehaviour::CreateParams() {
    if (!m_Unit) return ActTreeBehaviour::CreateParams();
    return New<UnitParams>(*m_Unit);
}

// Forwards a hit to the tree as params that hold both the unit and the hit; without a unit it is
// ignored.
void AdditiveTreeBehaviour::OnHit(HitInstance& hit) {
    if (m_Unit) SendParams(New<HitParams>(*m_Unit, hit));
}
