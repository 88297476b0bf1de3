/*
 * Switches an animator between an on and an off state by setting one trigger and clearing its
 * opposite.
 */
#include "rooms/traps/trap_effect_animator_controller.h"

#include "engine/anim/animator.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"

void TrapEffectAnimatorController::OnInitialize(const engine::SceneObject& object) {
    // With either name missing the search is skipped; the other methods test only m_Animator.
    if (m_OnAnimatorTrigger.empty() || m_OffAnimatorTrigger.empty()) return;
    m_Animator = object.GetComponentInChildren<engine::Animator>();
}

void TrapEffectAnimatorController::OnStart() {
    if (!m_Animator) return;
    m_Animator->SetTrigger(m_OnAnimatorTrigger);
    // Clearing the opposite trigger keeps an earlier request, still pending, from undoing this
    // one.
    m_Animator->ResetTrigger(m_OffAnimatorTrigger);
}

void TrapEffectAnimatorController::OnStop() {
    if (!m_Animator) return;
    m_Animator->SetTrigger(m_OffAnimatorTrigger);
    m_Animator->ResetTrigger(m_OnAnimatorTrigger);
}

void TrapEffectAnimatorController::OnTick() {
    if (m_Animator) m_Animator->SetTrigger(m_TickAnimatorTrigger);
}

QUOR_REGISTER(TrapEffectAnimatorController) {
    QUOR_FIELDS(m_OnAnimatorTrigger, m_OffAnimatorTrigger, m_TickAnimatorTrigger, m_Animator);
}
