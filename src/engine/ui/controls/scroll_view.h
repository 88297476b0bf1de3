#pragma once

#include <optional>

#include "engine/base/event.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class Scrollbar;

/// What happens at the ends of the content.
enum class ScrollMovement { Unrestricted, Elastic, Clamped };

/// Lets a finger move its content behind a viewport, and lets the content glide on afterwards. It neither clips nor
/// stops pointers itself: that takes a mask and a raycast target on or below its object.
class ScrollView : public UiBehaviour, public IDragHandler, public IScrollHandler {
    QUOR_TYPE(ScrollView);

public:
    /// Raised with the normalised position in each frame in which that changed.
    Event<Vector2> Scrolled;

    /// Unless they are set, the viewport is its own rectangle and the content is the viewport's first child.
    Ref<RectTransform> Viewport() const;
    Ref<RectTransform> Content() const;
    const Ref<Scrollbar>& HorizontalScrollbar() const { return m_HorizontalScrollbar; }
    const Ref<Scrollbar>& VerticalScrollbar() const { return m_VerticalScrollbar; }

    bool Horizontal() const { return m_Horizontal; }
    void SetHorizontal(bool allowed) { m_Horizontal = allowed; }
    bool Vertical() const { return m_Vertical; }
    void SetVertical(bool allowed) { m_Vertical = allowed; }

    /// Of the content, in units a second.
    Vector2 Velocity() const { return m_Velocity; }
    void SetVelocity(Vector2 velocity) { m_Velocity = velocity; }
    void StopMovement() { m_Velocity = {0, 0}; }
    bool IsDragging() const { return m_Drag.has_value(); }

    /// (0, 0) shows the content's lower left corner and (1, 1) its upper right. Setting it lays the content out first.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float position) { ScrollTo(UiAxis::Horizontal, position); }
    void SetVerticalNormalizedPosition(float position) { ScrollTo(UiAxis::Vertical, position); }

    void OnDragPossible(const PointerEvent&) override { StopMovement(); }
    bool CanDrag() const override { return m_Horizontal || m_Vertical; }
    bool WantsDrag(Vector2 direction) const override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(Vector2 notches) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Drag {
        int PointerId;
        Vector2 PointerStart;
        Vector2 ContentStart;
    };

    bool Allows(UiAxis axis) const { return axis == UiAxis::Horizontal ? m_Horizontal : m_Vertical; }
    /// In the viewport's space, grown to at least the viewport's size.
    Rect ContentArea() const;
    /// The move that would bring the content back within its ends after it had moved by `shift`.
    Vector2 Overshoot(Vector2 shift) const;
    void MoveContent(Vector2 position) const;
    void ScrollTo(UiAxis axis, float position);
    void TrackFinger(float deltaTime);
    void Glide(float deltaTime);
    void Publish();

    Ref<RectTransform> m_Content;
    Ref<RectTransform> m_Viewport;
    bool m_Horizontal = false;
    bool m_Vertical = true;
    ScrollMovement m_Movement = ScrollMovement::Elastic;
    /// About the seconds that it takes to spring back.
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    /// The share of the speed that is left after a second.
    float m_DecelerationRate = 0.135f;
    Ref<Scrollbar> m_HorizontalScrollbar;
    Ref<Scrollbar> m_VerticalScrollbar;

    Vector2 m_Velocity{0, 0};
    std::optional<Drag> m_Drag;
    Vector2 m_LastContentPosition{0, 0};
    Vector2 m_Published{0, 0};
};

} // namespace engine
