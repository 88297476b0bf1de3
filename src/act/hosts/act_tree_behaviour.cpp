/*
 * Builds a sequence controller inside the behaviour and drives it from the engine's callbacks.
 * `Awake` constructs it and `Start` sets it going; `Update` then steps it each frame. Once the
 * destroy mark is set, `Update` leaves it alone and `LateUpdate` stops it instead, so a chain ends
 * after the frame's updates have run.
 */
#include "act/hosts/act_tree_behaviour.h"

#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"

using Core::DebugUtil::Warning;

void ActTreeBehaviour::SafeDestroy(const Ref<engine::SceneObject>& object) {
    const auto hosts = object->GetComponents<ActTreeBehaviour>();
    if (hosts.empty()) Destroy(object);
    for (const Ref<ActTreeBehaviour>& host : hosts) host->SafeDestroy();
}

void ActTreeBehaviour::SafeDestroy() {
    m_SafeDestroy = true;
    // Until now it has had nothing to do in late updates.
    SetLateUpdating(true);
}

void ActTreeBehaviour::SetUpdateMode(ActSequenceController::UpdateMode mode) {
    m_UpdateMode = mode;
    if (m_Controller) m_Controller->SetUpdateMode(mode);
}

void ActTreeBehaviour::Awake() {
    SetLateUpdating(m_SafeDestroy);
    // `m_Controller` refers to the controller held in `m_OwnController`, so both names reach the
    // same one.
    m_Controller = &m_OwnController.emplace(m_Tree, m_SecondaryTrees, this, m_UpdateMode);
    m_Controller->SetStartNodeName(m_StartNode);
}

void ActTreeBehaviour::Start() {
    // A host marked before its start still initialises its trees but takes no first update.
    m_Controller->Start(!m_SafeDestroy);
}

void ActTreeBehaviour::Update() {
    if (!m_SafeDestroy) m_OwnController->Update();
}

void ActTreeBehaviour::LateUpdate() {
    if (m_SafeDestroy) m_Controller->Stop();
}

void ActTreeBehaviour::OnDisable() {
    if (!m_SafeDestroy) Warning(TypeName(), ".OnDisable() Avoid disabling this behaviour");
}

void ActTreeBehaviour::OnDestroy() {
    if (m_SafeDestroy) return;
    Warning(TypeName(), ".OnDestroy() Should use SafeDestroy to destory an object with an AnimStateController on it");
}

QUOR_REGISTER(ActTreeBehaviour) {
    QUOR_FIELDS(m_Tree, m_SecondaryTrees, m_StartNode, m_UpdateMode);
}
