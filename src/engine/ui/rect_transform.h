#pragma once

#include <array>
#include <typeinfo>
#include <vector>

#include "engine/base/math.h"
#include "engine/reflect/marks.h"
#include "engine/scene/transform.h"

namespace engine {

class Camera;
class Canvas;
class CanvasGroup;
class ContentFitter;
class Graphic;
class LayoutGroup;
class Mask;
class RectMask;
class UiBehaviour;

enum class UiAxis { Horizontal, Vertical };
inline constexpr std::array UiAxes{UiAxis::Horizontal, UiAxis::Vertical};

/// The component of a vector that lies along an axis.
inline float& Along(Vector2& vector, UiAxis axis) {
    return axis == UiAxis::Horizontal ? vector.x : vector.y;
}
inline float Along(const Vector2& vector, UiAxis axis) {
    return axis == UiAxis::Horizontal ? vector.x : vector.y;
}

/// The UI components of one scene object, kept by those components so that no pass has to search for them.
struct UiParts {
    /// The enabled ones, of any class.
    std::vector<Weak<UiBehaviour>> Enabled;
    /// Also while it is disabled, when it hides everything below it.
    Weak<Canvas> OwnCanvas;
    Weak<CanvasGroup> Group;
    Weak<Graphic> Picture;
    Weak<Mask> ShapeMask;
    Weak<RectMask> ClipMask;
    Weak<LayoutGroup> Arranger;
    Weak<ContentFitter> Fitter;
    bool AwaitsLayout = false;
    /// Set while nothing of it can show, such as an element of the world UI that is off screen: the canvas paints
    /// nothing of it, and its changes mark nothing for redrawing.
    bool Culled = false;
};

/// The transform of a UI element: a rectangle placed against anchors in its parent's rectangle. Anchors and the pivot
/// are fractions from the lower left corner, and y runs up. The rectangle and the local position are always up to date.
class RectTransform final : public Transform {
    QUOR_TYPE(RectTransform);

public:
    RectTransform() : Transform(HearsLocalChanges{}) {}

    Vector2 AnchorMin() const { return m_AnchorMin; }
    Vector2 AnchorMax() const { return m_AnchorMax; }
    Vector2 Pivot() const { return m_Pivot; }
    /// From the anchors to the pivot.
    Vector2 AnchoredPosition() const { return m_AnchoredPosition; }
    /// How much larger it is than the span of its anchors.
    Vector2 SizeDelta() const { return m_SizeDelta; }
    /// From the lower anchor to the lower left corner, and from the upper anchor to the upper right corner.
    Vector2 OffsetMin() const { return m_AnchoredPosition - m_SizeDelta * m_Pivot; }
    Vector2 OffsetMax() const { return m_AnchoredPosition + m_SizeDelta * (1.0f - m_Pivot); }

    void SetAnchorMin(Vector2 anchor) { SetAnchors(anchor, m_AnchorMax); }
    void SetAnchorMax(Vector2 anchor) { SetAnchors(m_AnchorMin, anchor); }
    void SetAnchors(Vector2 min, Vector2 max);
    /// Keeps the anchored position, so the rectangle moves.
    void SetPivot(Vector2 pivot);
    void SetAnchoredPosition(Vector2 position);
    void SetSizeDelta(Vector2 sizeDelta);
    void SetOffsetMin(Vector2 offset) { SetOffsets(offset, OffsetMax()); }
    void SetOffsetMax(Vector2 offset) { SetOffsets(OffsetMin(), offset); }
    void SetOffsets(Vector2 min, Vector2 max);
    /// Changes the size delta so that the rectangle gets this size with the anchors as they are.
    void SetSize(UiAxis axis, float size);
    /// Covers the parent exactly.
    void FillParent();

    /// In its own space, whose origin is the pivot.
    Rect GetRect() const { return {-m_Size * m_Pivot, m_Size}; }
    Vector2 Size() const { return m_Size; }
    /// Bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> WorldCorners() const;
    /// The rectangle in another space, for a matrix that does not turn it.
    Rect BoundsUnder(const Matrix4& matrix) const;

    /// The camera is that of the canvas (`Canvas::EventCamera`); without one, world units are screen pixels.
    /// The conversions fail only when the point's ray misses the rectangle's plane.
    bool TryScreenToWorldPoint(Vector2 screenPoint, const Ref<Camera>& camera, Vector3& worldPoint) const;
    bool TryScreenToLocalPoint(Vector2 screenPoint, const Ref<Camera>& camera, Vector2& localPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint, const Ref<Camera>& camera) const;
    /// Where the middle of the rectangle shows, through its own canvas's camera.
    Vector2 ScreenCenter() const;

    /// Empty when the parent is missing or is a plain transform.
    Ref<RectTransform> ParentRect() const;
    /// The canvas on this object or the nearest one above it.
    Ref<Canvas> GetCanvas() const;

    UiParts& Parts() { return m_Parts; }
    const UiParts& Parts() const { return m_Parts; }
    /// Tells the canvas that draws this element that it must do so afresh. Nothing, below a culled element. A walk
    /// up stops at an element whose own walk was taken since the last change that could alter it.
    void MarkForRedraw() const;
    /// Forgets every walk that `MarkForRedraw` has taken: for a canvas that was painted, given or lost, or that sorts
    /// otherwise, and for an element that was culled, shown or moved under another parent.
    static void NewRedrawEpoch() { ++s_RedrawEpoch; }
    /// Takes it out of its canvas's picture, with all below it, or puts it back as it now is.
    void SetCulled(bool culled);

private:
    void OnLocalChanged() override;
    void OnParentChanged() override;
    void OnChildrenChanged() override;
    void OnActiveChanged() override;
    void OnAfterDeserialize() override;

    Rect ParentArea() const;
    Vector2 AnchorPoint(const Rect& parentArea) const;
    void Refresh(bool reshaped = false);

    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector2 m_AnchoredPosition{0, 0};
    Vector2 m_SizeDelta{100, 100};

    Vector2 m_Size{100, 100};
    /// The local position that the anchors last gave; any other was set from outside.
    Vector2 m_Placed{0, 0};
    /// The redraw epoch in which a walk up from it last marked everything above it, through rectangles alone.
    mutable uint64_t m_MarkedIn = 0;
    UiParts m_Parts;

    static inline uint64_t s_RedrawEpoch = 1;
};

/// Null for a plain transform. For walks that would rather not count references; elsewhere use `Cast`. The class is
/// final, so comparing the exact class answers as a cast would, without the cast's search of the class tree.
inline RectTransform* AsRect(const Transform& transform) {
    auto* const node = const_cast<Transform*>(&transform);
    return typeid(*node) == typeid(RectTransform) ? static_cast<RectTransform*>(node) : nullptr;
}

} // namespace engine
