#include "ui/world/world_ui_object.h"

#include "core/game_util.h"
#include "core/pools/pool_instance.h"
#include "core/util/vector_util.h"
#include "engine/base/containers.h"
#include "engine/gfx/camera.h"
#include "engine/reflect/register.h"
#include "engine/scene/transform.h"
#include "fx/effects/fx_manager.h"

using engine::Transform;

namespace {
constinit Ref<WorldUIManager> s_Manager;
}

void WorldUIBillboard::UpdateFacing(Quaternion facing) {
    GetTransform()->SetRotation(onlyYaw ? engine::Euler(90, engine::EulerAngles(facing).y, 0) : facing);
}

void WorldUIScaler::UpdateScale(Vector3 cameraPosition) {
    if (m_StartDistance <= 0) return;
    const float distance = Core::Util::DistanceXZ(GetTransform()->Position(), cameraPosition);
    GetTransform()->SetLocalScale(Vector3(1 + m_ScaleFactor * (distance / m_StartDistance - 1)));
}

void WorldUIObject::Awake() {
    m_Billboards = GetComponentsInChildren<WorldUIBillboard>();
    m_Scaler = GetComponentInChildren<WorldUIScaler>();
}

bool WorldUIObject::IsInUse() const {
    return m_FXInstance ? m_FXInstance->IsActive() : m_InUse;
}

void WorldUIObject::Attach(const Ref<Transform>& parent) {
    m_InUse = true;
    m_Parent = parent;
    GetSceneObject()->SetActive(true);
}

void WorldUIObject::Teardown() {
    m_InUse = false;
    m_Parent = nullptr;
    OnTeardown();
    if (GetSceneObject()) GetSceneObject()->SetActive(false);
}

Vector3 WorldUIObject::GetOffset() const {
    return m_Parent->Position() + m_Parent->TransformDirection(m_Offset);
}

void WorldUIObject::UpdateBillboards(Quaternion facing) {
    for (const Ref<WorldUIBillboard>& billboard : m_Billboards) billboard->UpdateFacing(facing);
}

void WorldUIObject::UpdateScale(Vector3 cameraPosition) {
    if (m_Scaler) m_Scaler->UpdateScale(cameraPosition);
}

Ref<WorldUIManager> WorldUIManager::Get() {
    return s_Manager;
}

void WorldUIManager::Awake() {
    s_Manager = this;
}

void WorldUIManager::OnDestroy() {
    if (s_Manager == this) s_Manager = nullptr;
}

Ref<WorldUIObject> WorldUIManager::GetOrCreate(const Ref<WorldUIObject>& original, const Ref<Transform>& anchor) {
    for (const Ref<WorldUIObject>& element : m_UIList) {
        if (element && element->GetType() == original->GetType() && !element->IsInUse()) return Reuse(element, anchor);
    }
    return Create(original, anchor);
}

Ref<WorldUIObject> WorldUIManager::Reuse(const Ref<WorldUIObject>& element, const Ref<Transform>& anchor) {
    element->Attach(anchor);
    element->GetTransform()->SetParent(GetTransform(), false);
    element->GetTransform()->SetPosition(anchor->Position());
    return element;
}

Ref<WorldUIObject> WorldUIManager::Create(const Ref<WorldUIObject>& original, const Ref<Transform>& anchor) {
    const Ref<WorldUIObject> element = Instantiate(original, GetTransform());
    element->Attach(anchor);
    element->GetTransform()->SetPosition(element->GetOffset());
    List(element);
    return element;
}

Ref<WorldUIObject> WorldUIManager::GetOrCreatePooled(const Ref<WorldUIObject>& original, const engine::Type& type,
                                                     const Ref<Transform>& anchor) {
    if (!original) return nullptr;
    const Ref<Core::FXInstance> instance =
        Core::FXManager::Spawn(original->GetSceneObject(), Vector3(0), engine::Euler(0, 0, 0), GetTransform(), true);
    if (!instance) return nullptr;
    const Ref<WorldUIObject> element = Cast<WorldUIObject>(instance->GetTransform()->GetComponent(type));
    if (!element) return nullptr;
    element->m_FXInstance = instance;
    if (element->m_ListedBy.Get() != this) List(element);
    element->Attach(anchor);
    element->GetTransform()->SetPosition(element->GetOffset());
    return element;
}

void WorldUIManager::DestroyUIElement(const Ref<WorldUIObject>& element) {
    const Ref<WorldUIObject> kept = element;
    if (!kept || kept->m_ListedBy.Get() != this || !RemoveFirst(m_UIList, kept)) return;
    kept->m_ListedBy = nullptr;
    kept->Teardown();
    Destroy(kept->GetSceneObject());
}

void WorldUIManager::List(const Ref<WorldUIObject>& element) {
    element->m_ListedBy = this;
    m_UIList.push_back(element);
}

void WorldUIManager::LateUpdate() {
    if (m_UIList.empty()) return;
    const Ref<engine::Camera> camera = GameUtil::GetMainCamera();
    const Quaternion facing = camera ? engine::LookRotation(camera->GetTransform()->Forward()) : Quaternion();
    const Vector3 cameraPosition = camera ? camera->GetTransform()->Position() : Vector3(0);
    // The objects that are gone are dropped after the pass, so that the list is walked once.
    bool anyGone = false;
    for (int i = CountOf(m_UIList) - 1; i >= 0; --i) {
        const Ref<WorldUIObject> element = At(m_UIList, i);
        if (!element) {
            anyGone = true;
            continue;
        }
        if (!element->IsInUse() || !element->m_Parent) continue;
        element->UpdateBillboards(facing);
        if (camera) element->UpdateScale(cameraPosition);
        if (element->FollowsParent()) element->GetTransform()->SetPosition(element->GetOffset());
    }
    if (anyGone) std::erase(m_UIList, nullptr);
}

QUOR_REGISTER(WorldUIBillboard) {
    QUOR_FIELDS(onlyYaw);
}

QUOR_REGISTER(WorldUIScaler) {
    QUOR_FIELDS(m_StartDistance, m_ScaleFactor);
}

QUOR_REGISTER(WorldUIObject) {
    type.Abstract();
    QUOR_FIELDS(m_Offset, m_FollowsParent);
}

QUOR_REGISTER(WorldUIManager) {}
