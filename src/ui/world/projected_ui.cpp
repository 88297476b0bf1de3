/*
 * Places flat elements over world points by projecting them through the main camera.
 * WorldUIManager scales its checked-in elements in LateUpdate and then sorts its children by the
 * depths this left in them. UIWorldAnchor only pins a position, without sizing, and ZSort orders
 * the children of any object by their own positions. The two sorting classes share one insertion
 * sort, in which the farthest child comes first.
 */
#include "ui/world/projected_ui.h"

#include "engine/base/containers.h"
#include "engine/base/exception.h"
#include "engine/gfx/camera.h"
#include "engine/reflect/register.h"
#include "engine/ui/canvas.h"

using engine::Camera;
using engine::Canvas;
using engine::RectTransform;
using engine::Transform;

namespace {

constinit Ref<Core::UI::WorldUIManager> s_Manager;

// Measured along the view and not as a straight line, so points on a plane facing the camera share
// one depth; behind the camera it is negative.
float DepthInView(const Transform& camera, Vector3 point) {
    return engine::Dot(point - camera.Position(), camera.Forward());
}

/// A stable insertion sort, which costs one pass when nothing has changed.
template <class Key>
void SortChildrenDescending(const Transform& parent, Key key) {
    // SetSiblingIndex reorders this list during the loop, and the next step relies on it. Keys 5,
    // 9, 7 become 9, 5, 7 and then 9, 7, 5.
    const auto& children = parent.Children();
    for (int i = 1; i < CountOf(children); ++i) {
        const float own = key(*children[i]);
        int target = i;
        while (target > 0 && own > key(*children[target - 1])) --target;
        // The copied Ref keeps hold of the child while its slot in the list changes.
        if (target != i) Ref<Transform>(children[i])->SetSiblingIndex(target);
    }
}

} // namespace

namespace Core::UI {

void WorldUIBehaviour::SetScale(RectTransform& rect, float x, float y) {
    if (const auto element = rect.GetComponentInParent<WorldUIBehaviour>()) {
        // Only stored here: the next ScaleToCamera applies it.
        element->mScale = {x, y};
    } else {
        rect.SetLocalScale({x, y, 0});
    }
}

void WorldUIBehaviour::SetPosition(RectTransform& rect, float x, float y) {
    if (const auto element = rect.GetComponentInParent<WorldUIBehaviour>()) {
        element->SetScreenPosition(x, y);
    } else {
        rect.SetPosition({x, y, 0});
    }
}

Vector3 WorldUIBehaviour::ScreenToCanvas(const Ref<Canvas>& canvas, float x, float y, float z) {
    Vector3 point(x, y, z);
    if (canvas && canvas->GetRenderMode() == engine::RenderMode::ScreenSpaceCamera && canvas->WorldCamera()) {
        canvas->GetRectTransform()->TryScreenToWorldPoint({x, y}, canvas->WorldCamera(), point);
    }
    return point;
}

int WorldUIBehaviour::CompareTo(const Ref<Object>& other) const {
    // The type must match exactly, so a derived type also counts as something else.
    if (!other || other->GetType() != TypeOf<WorldUIBehaviour>()) return 1;
    const float otherDepth = Cast<WorldUIBehaviour>(other)->mDepth;
    // Depth 3 against 5 gives 0 - 1 = -1, and equal depths give 0.
    return (mDepth > otherDepth) - (mDepth < otherDepth);
}

Ref<RectTransform> WorldUIBehaviour::GetRect() const {
    return Cast<RectTransform>(GetTransform());
}

Ref<Camera> WorldUIBehaviour::GetCamera() const {
    if (!mCamera) mCamera = Camera::Main();
    return mCamera;
}

const Ref<Transform>& WorldUIBehaviour::GetCameraTransform() const {
    return GetCamera()->GetTransform();
}

Vector3 WorldUIBehaviour::GetWorldPosition() const {
    return mParent ? mParent->TransformPoint(mLocalPosition) : mLocalPosition;
}

void WorldUIBehaviour::SetWorldPosition(Vector3 position) {
    mLocalPosition = mParent ? mParent->InverseTransformPoint(position) : position;
}

Vector2 WorldUIBehaviour::GetScreenPosition() const {
    return mUseRectTransformXY ? GetTransform()->Position() : GetCamera()->WorldToScreenPoint(GetWorldPosition());
}

void WorldUIBehaviour::SetScreenPosition(float x, float y) {
    GetTransform()->SetPosition({x, y, mDepth});
    // The world point has to follow the transform, or the next ScaleToCamera would project the old
    // point and move the element back. Both use the mDepth of the last scaling.
    SetWorldPosition(GetCamera()->ScreenToWorldPoint({x, y, mDepth}));
}

float WorldUIBehaviour::CalculateDepth() const {
    return mUseFixedZ ? mFixedZ : DepthInView(*GetCameraTransform(), GetWorldPosition());
}

void WorldUIBehaviour::ScaleToCamera() {
    // The steps below use the camera unchecked.
    if (!Camera::Main()) return;
    const Ref<Camera> camera = GetCamera();
    // Comes first, since the screen point is turned back into a world point at this depth.
    mDepth = CalculateDepth();
    const Vector2 screen = GetScreenPosition();
    const Vector3 world = camera->ScreenToWorldPoint({screen, mDepth});
    // In these modes the rectangle's place or the fixed depth decides, so the stored point is
    // brought in line with it.
    if (mUseRectTransformXY || mUseFixedZ) SetWorldPosition(world);

    // Projects a point one unit to the camera's right at the same depth. If it lands 50 pixels
    // further, an mWorldSize of (2, 1) with an mScale of 1 becomes 100 by 50.
    const float pixelsPerUnit = camera->WorldToScreenPoint(world + GetCameraTransform()->Right()).x - screen.x;
    const Ref<RectTransform> rect = GetRect();
    rect->SetLocalScale({mScale, rect->LocalScale().z});
    for (const engine::UiAxis axis : engine::UiAxes)
        rect->SetSize(axis, Along(mWorldSize * mScale, axis) * pixelsPerUnit);
    rect->SetPosition(ScreenToCanvas(rect->GetCanvas(), screen.x, screen.y, 0));
}

void WorldUIBehaviour::Awake() {
    // Check-in goes first because it changes the parent, and ScaleToCamera places the element
    // through the canvas it then has.
    if (mWorldUICheckIn) WorldUIManager::CheckIn(*this);
    ScaleToCamera();
}

Ref<WorldUIManager> WorldUIManager::Get() {
    return s_Manager ? s_Manager : nullptr;
}

void WorldUIManager::CheckIn(WorldUIBehaviour& element) {
    if (!s_Manager) return;
    // Keeps entries unique, so that CheckOut needs to remove only one.
    if (ContainsItem(s_Manager->mWorldUIElements, &element)) {
        throw engine::ArgumentException("'" + element.Name() + "' is checked in already");
    }
    s_Manager->mWorldUIElements.emplace_back(&element);
    element.GetTransform()->SetParent(s_Manager->GetTransform());
}

void WorldUIManager::CheckOut(WorldUIBehaviour& element) {
    // The element stays a child of the manager, so it is still sorted, by its last depth.
    if (s_Manager) RemoveFirst(s_Manager->mWorldUIElements, &element);
}

void WorldUIManager::Awake() {
    s_Manager = this;
}

void WorldUIManager::LateUpdate() {
    // Must precede the loop, which uses the entries unchecked.
    std::erase(mWorldUIElements, nullptr);
    if (!Camera::Main()) return;
    for (const Ref<WorldUIBehaviour>& element : mWorldUIElements) element->ScaleToCamera();
    // Runs after the scaling, which refreshes the depths it reads. Depths 30 and 8 and a priority
    // of 2 give the order 30, 8, -2.
    SortChildrenDescending(*GetTransform(), [](const Transform& child) {
        const auto element = child.GetComponent<WorldUIBehaviour>();
        // A child without an element sorts before all others, and so is drawn behind them.
        return element ? element->GetSortPriority() : engine::Infinity;
    });
}

} // namespace Core::UI

namespace UI {

void UIWorldAnchor::Anchor(Vector3 worldPosition) {
    // The point goes into m_WorldOffset, which is added along the world's axes; a parent's
    // rotation and scale do not affect it.
    m_LocalPosition = {};
    m_WorldOffset = worldPosition;
    Pin();
}

void UIWorldAnchor::Anchor(const Ref<Transform>& parent, Vector3 offset) {
    // m_WorldOffset keeps its value and is still added to the new place.
    m_Parent = parent;
    m_LocalPosition = offset;
    Pin();
}

void UIWorldAnchor::Pin() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    const Vector3 point = (m_Parent ? m_Parent->TransformPoint(m_LocalPosition) : m_LocalPosition) + m_WorldOffset;
    const auto rect = Cast<RectTransform>(GetTransform());
    // With both anchors at zero, the anchored position counts from the parent's corner where
    // screen pixels start too.
    rect->SetAnchors({}, {});
    rect->SetAnchoredPosition(Vector2(camera->WorldToScreenPoint(point)) / rect->GetCanvas()->ScaleFactor() +
                              m_ScreenOffset);
}

float ZSort::GetDepth(const Transform& transform) const {
    return m_Camera ? DepthInView(*m_Camera, transform.Position()) : transform.Position().z;
}

void ZSort::Start() {
    const Ref<Canvas> canvas = GetComponentInParent<Canvas>();
    const Ref<Camera> camera = Camera::Main();
    // Decided once: on any other canvas, or with no camera at this moment, m_Camera stays empty
    // and GetDepth uses the world z.
    if (canvas && camera && canvas->GetRenderMode() == engine::RenderMode::WorldSpace)
        m_Camera = camera->GetTransform();
}

void ZSort::LateUpdate() {
    SortChildrenDescending(*GetTransform(), [this](const Transform& child) { return GetDepth(child); });
}

} // namespace UI

QUOR_REGISTER(Core::UI::WorldUIBehaviour) {
    // mDepth and mCamera are not listed, as they are worked out at run time.
    QUOR_FIELDS(mZSortPriority, mUseRectTransformXY, mUseFixedZ, mFixedZ, mWorldSize, mScale, mWorldUICheckIn, mParent,
                mLocalPosition);
}

QUOR_REGISTER(Core::UI::WorldUIManager) {}
QUOR_REGISTER(UI::ZSort) {}

QUOR_REGISTER(UI::UIWorldAnchor) {
    QUOR_FIELDS(m_Parent, m_LocalPosition, m_WorldOffset, m_ScreenOffset);
}
