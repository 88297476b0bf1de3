#include "engine/ui/rect_transform.h"

#include "engine/gfx/camera.h"
#include "engine/reflect/register.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/rect_shorthand.h"

// Position and size are filed by axis, so that content can override one axis and leave the other.
QUOR_REGISTER(engine::RectTransform) {
    type.Shorthand(&engine::ExpandRectShorthand);
    QUOR_FIELDS(m_AnchorMin, m_AnchorMax, m_Pivot);
    QUOR_FIELD(m_AnchoredPosition.x).Key("X");
    QUOR_FIELD(m_AnchoredPosition.y).Key("Y");
    QUOR_FIELD(m_SizeDelta.x).Key("Width");
    QUOR_FIELD(m_SizeDelta.y).Key("Height");
}

namespace engine {

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == m_AnchorMin && max == m_AnchorMax) return;
    m_AnchorMin = min;
    m_AnchorMax = max;
    Refresh();
}

void RectTransform::SetPivot(Vector2 pivot) {
    if (pivot == m_Pivot) return;
    m_Pivot = pivot;
    Refresh(true);
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    if (position == m_AnchoredPosition) return;
    m_AnchoredPosition = position;
    Refresh();
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    if (sizeDelta == m_SizeDelta) return;
    m_SizeDelta = sizeDelta;
    Refresh();
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    m_SizeDelta = max - min;
    m_AnchoredPosition = min + m_SizeDelta * m_Pivot;
    Refresh();
}

void RectTransform::SetSize(UiAxis axis, float size) {
    Vector2 sizeDelta = m_SizeDelta;
    Along(sizeDelta, axis) = size - Along(ParentArea().Size() * (m_AnchorMax - m_AnchorMin), axis);
    SetSizeDelta(sizeDelta);
}

void RectTransform::FillParent() {
    m_AnchorMin = {0, 0};
    m_AnchorMax = {1, 1};
    SetOffsets({0, 0}, {0, 0});
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    const Rect area = GetRect();
    return {TransformPoint({area.XMin(), area.YMin(), 0}), TransformPoint({area.XMin(), area.YMax(), 0}),
            TransformPoint({area.XMax(), area.YMax(), 0}), TransformPoint({area.XMax(), area.YMin(), 0})};
}

Rect RectTransform::BoundsUnder(const Matrix4& matrix) const {
    const Vector2 a = MultiplyPoint(matrix, Vector3(GetRect().Min(), 0));
    const Vector2 b = MultiplyPoint(matrix, Vector3(GetRect().Max(), 0));
    return Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
}

bool RectTransform::TryScreenToWorldPoint(Vector2 screenPoint, const Ref<Camera>& camera, Vector3& worldPoint) const {
    const Ray ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray(Vector3(screenPoint, 0), Axis::Forward);
    float distance = 0;
    const bool ahead = Plane(Forward(), Position()).Raycast(ray, distance);
    if (camera && !ahead) return false;
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool RectTransform::TryScreenToLocalPoint(Vector2 screenPoint, const Ref<Camera>& camera, Vector2& localPoint) const {
    Vector3 worldPoint;
    if (!TryScreenToWorldPoint(screenPoint, camera, worldPoint)) return false;
    localPoint = InverseTransformPoint(worldPoint);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint, const Ref<Camera>& camera) const {
    // Scaled to nothing it covers no point, though every point maps to its pivot.
    const Vector3 scale = WorldScale();
    if (scale.x == 0 || scale.y == 0) return false;
    Vector2 localPoint;
    return TryScreenToLocalPoint(screenPoint, camera, localPoint) && GetRect().Contains(localPoint);
}

Vector2 RectTransform::ScreenCenter() const {
    const Vector3 center = TransformPoint(Vector3(GetRect().Center(), 0));
    const Ref<Canvas> canvas = GetCanvas();
    const Ref<Camera> camera = canvas ? canvas->EventCamera() : nullptr;
    return camera ? camera->WorldToScreenPoint(center) : center;
}

Ref<RectTransform> RectTransform::ParentRect() const {
    return Parent() ? AsRect(*Parent()) : nullptr;
}

Ref<Canvas> RectTransform::GetCanvas() const {
    for (const Transform* node = this; node; node = node->Parent().Get()) {
        const RectTransform* const rect = AsRect(*node);
        if (rect && rect->m_Parts.OwnCanvas) return rect->m_Parts.OwnCanvas;
    }
    return nullptr;
}

void RectTransform::MarkForRedraw() const {
    // What a walk marks depends only on the rectangles above it, their canvases and their culling, and each change of
    // those starts a new epoch. So one that comes to a rectangle whose walk was taken in this epoch has nothing left
    // to mark. Only the rectangles with no plain transform above them, up to where the walk ends, are noted: a plain
    // parent's move starts no epoch.
    const uint64_t epoch = s_RedrawEpoch;
    std::array<const RectTransform*, 8> passed;
    size_t count = 0;
    const auto note = [&] {
        for (size_t i = 0; i < count; ++i) passed[i]->m_MarkedIn = epoch;
    };
    for (const Transform* node = this; node; node = node->Parent().Get()) {
        const RectTransform* const rect = AsRect(*node);
        if (!rect) {
            count = 0;
            continue;
        }
        if (rect->m_MarkedIn == epoch) return note();
        if (count < passed.size()) passed[count++] = rect;
        // What lies below a culled element is not in any picture, so its change shows nowhere.
        if (rect->m_Parts.Culled) return note();
        if (!rect->m_Parts.OwnCanvas) continue;
        rect->m_Parts.OwnCanvas->Painter().Invalidate();
        if (rect->m_Parts.OwnCanvas->OverrideSorting()) return note();
    }
    note();
}

void RectTransform::SetCulled(bool culled) {
    if (m_Parts.Culled == culled) return;
    // Marked while it is still in the picture, or once it is back in it.
    if (culled) MarkForRedraw();
    m_Parts.Culled = culled;
    NewRedrawEpoch();
    if (!culled) MarkForRedraw();
}

void RectTransform::OnLocalChanged() {
    const Vector2 position = LocalPosition();
    if (position != m_Placed) {
        m_Placed = position;
        m_AnchoredPosition = position - AnchorPoint(ParentArea());
    }
    // A root's triangles are in its own space, and stay good when it follows a camera.
    if (!m_Parts.OwnCanvas || !m_Parts.OwnCanvas->IsRoot()) MarkForRedraw();
}

void RectTransform::OnParentChanged() {
    NewRedrawEpoch();
    Refresh();
    MarkForRedraw();
    Layout::MarkForRebuild(*this);
}

void RectTransform::OnChildrenChanged() {
    MarkForRedraw();
    Layout::MarkForRebuild(*this);
}

void RectTransform::OnActiveChanged() {
    if (const Ref<RectTransform> parent = ParentRect()) parent->MarkForRedraw();
    Layout::MarkForRebuild(*this);
}

void RectTransform::OnAfterDeserialize() {
    Transform::OnAfterDeserialize();
    Refresh(true);
}

Rect RectTransform::ParentArea() const {
    const Ref<RectTransform> parent = ParentRect();
    return parent ? parent->GetRect() : Rect();
}

Vector2 RectTransform::AnchorPoint(const Rect& parentArea) const {
    return parentArea.Min() + parentArea.Size() * (m_AnchorMin + (m_AnchorMax - m_AnchorMin) * m_Pivot);
}

void RectTransform::Refresh(bool reshaped) {
    const Rect parentArea = ParentArea();
    m_Placed = AnchorPoint(parentArea) + m_AnchoredPosition;
    if (m_Placed != Vector2(LocalPosition())) SetLocalPosition(Vector3(m_Placed, LocalPosition().z));

    const Vector2 size = parentArea.Size() * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
    if (!reshaped && size == m_Size) return;
    m_Size = size;
    for (const auto& child : Children()) {
        if (RectTransform* const rect = AsRect(*child)) rect->Refresh();
    }
    MarkForRedraw();
    Layout::MarkForRebuild(*this);
}

} // namespace engine
