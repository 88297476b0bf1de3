/*
 * Restarts a pooled effect's animator at each play and switches the object off once the current
 * state of layer 0 has run out. OnStop either deactivates at once or fires the stop trigger and
 * leaves the rest to Update, which watches for the end of the state. What Awake finds on the
 * animator decides which of the two a soft stop takes.
 */
#include "fx/animation/fx_animator_controller.h"

#include "engine/anim/animator.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"

using namespace engine;

const int32_t FXAnimatorController::s_StopHash = Animator::StringToHash("Stop");

void FXAnimatorController::Awake() {
    m_Animator = GetComponent<Animator>();
    m_HasStopTrigger = m_Animator && m_Animator->HasParameter(s_StopHash);
}

bool FXAnimatorController::KeepAlive() {
    return GetSceneObject()->ActiveSelf();
}

void FXAnimatorController::OnPlay(const Ref<Object>&) {
    if (GetSceneObject()->ActiveSelf()) Log::Warning(Concat(Name(), " FXAnimatorController.Start() Was never stopped"));
    GetSceneObject()->SetActive(true);
    if (m_Animator) {
        m_Animator->Rebind();
        m_Animator->Update(0);
    }
    m_SetTrigger = false;
}

void FXAnimatorController::OnStop(bool kill) {
    // m_HasStopTrigger is set only when there is an animator, so the lines after this branch may
    // use m_Animator unchecked.
    if (kill || !m_HasStopTrigger) {
        GetSceneObject()->SetActive(false);
        return;
    }
    m_Animator->SetTrigger(s_StopHash);
    m_SetTrigger = true;
}

void FXAnimatorController::Update() {
    if (!m_Animator || m_Animator->LayerCount() == 0) return;
    // With a stop trigger, the end counts only after OnStop has fired it and the animator has
    // consumed it. Before that, a finished intro would switch the object off while the effect
    // should still stand.
    if (m_HasStopTrigger && (!m_SetTrigger || m_Animator->IsTriggerSet(s_StopHash))) return;
    const AnimatorStateInfo state = m_Animator->GetCurrentAnimatorStateInfo(0);
    if (state.NormalizedTime > 0.999f && !state.Loop) GetSceneObject()->SetActive(false);
}

QUOR_REGISTER(FXAnimatorController) {
    // The effect pool adds one to each pooled effect with an animator.
    type.Mark(engine::MadeByCode{});
}
