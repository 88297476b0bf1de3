#pragma once

#include "core/time/updatable.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class LayoutGroup;
class ScrollView;
} // namespace engine

namespace Core {

/// Glides a scroll view until a child is in view, and gives way to the player's finger. It also restricts dragging to
/// its own axis. The clock keeps it while it scrolls, so its owner stops it before letting go.
class Scroller : public IUpdatable {
public:
    enum class Alignment { Top, Bottom, Left, Right, Middle };

    static constexpr float DefaultDuration = 0.35f;
    static constexpr float DefaultMaxDelta = 1000;

    /// The smoothing time, in seconds.
    void SetScrollDuration(float duration);
    /// Follows the child if a layout moves it. An alignment of the other axis throws.
    void ScrollTo(const Ref<engine::RectTransform>& child, Alignment alignment, float distance = 0);
    /// Jumps at once, with no extra distance.
    void SnapTo(const Ref<engine::RectTransform>& child, Alignment alignment);
    void Stop();

    /// Where the content must be to begin with the child, as far as its ends allow.
    Vector2 GetPosition(const engine::Transform& child) const;
    /// Among the content's children that take part in layout; the last when the view is at its end.
    int FindClosest() const;

    bool IsScrolling() const { return m_Registered; }
    bool IsDragging() const;
    Vector2 Velocity() const;
    Vector2 AnchoredPos() const;
    bool AllowHorizontal() const { return m_Axis == engine::UiAxis::Horizontal; }
    bool AllowVertical() const { return !AllowHorizontal(); }

    void OnUpdate(double deltaTime) override;

    Ref<engine::ScrollView> ScrollRect;
    /// The first one on or below the scroll view, if any.
    Ref<engine::LayoutGroup> LayoutGroup;

protected:
    Scroller(engine::UiAxis axis, const Ref<engine::ScrollView>& scrollRect, float duration, float maxDelta);

    virtual Vector2 GetScrollPosition(const engine::RectTransform& child, Alignment alignment,
                                      float distance) const = 0;

    /// These are along the scroller's axis, in the viewport's units.
    float ViewportSize() const;
    float ScrollRange() const;
    float ContentOffsetFrom(const engine::Transform& child) const;
    [[noreturn]] void RefuseAlignment(Alignment alignment) const;

private:
    engine::UiAxis m_Axis;
    float m_Duration;
    float m_MaxDelta;
    Vector2 m_CurrentVelocity;
    Ref<engine::RectTransform> m_Target;
    Vector2 m_TargetPosition;
    Alignment m_Alignment = Alignment::Top;
    float m_Distance = 0;
    bool m_Registered = false;
};

class VerticalScroller : public Scroller {
public:
    explicit VerticalScroller(const Ref<engine::ScrollView>& scrollRect, float duration = DefaultDuration,
                              float maxDelta = DefaultMaxDelta)
        : Scroller(engine::UiAxis::Vertical, scrollRect, duration, maxDelta) {}

private:
    Vector2 GetScrollPosition(const engine::RectTransform& child, Alignment alignment, float distance) const override;
};

/// Unlike the vertical one, it may scroll past the ends, so that a carousel can centre its first item.
class HorizontalScroller : public Scroller {
public:
    explicit HorizontalScroller(const Ref<engine::ScrollView>& scrollRect, float duration = DefaultDuration,
                                float maxDelta = DefaultMaxDelta)
        : Scroller(engine::UiAxis::Horizontal, scrollRect, duration, maxDelta) {}

private:
    Vector2 GetScrollPosition(const engine::RectTransform& child, Alignment alignment, float distance) const override;
};

} // namespace Core
