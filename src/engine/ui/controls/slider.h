#pragma once

#include "engine/base/event.h"
#include "engine/ui/controls/control.h"

namespace engine {

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// What sliders and scrollbars share: a handle that a finger moves along its parent's rectangle.
class SlidingControl : public Control, public IPointerDownHandler, public IDragHandler {
    QUOR_TYPE(SlidingControl);

public:
    Event<float> ValueChanged;

    const Ref<RectTransform>& Handle() const { return m_Handle; }

    void OnPointerDown(const PointerEvent& event) override;
    bool CanDrag() const override { return m_Handle && AcceptsInput(); }
    void OnDrag(const PointerEvent& event) override;

protected:
    explicit SlidingControl(SlideDirection direction) : m_Direction(direction) {}

    void OnEnable() override;
    /// A finger is this far along the track, from 0 at its start to 1 at its end.
    virtual void SlideTo(float fraction, bool isPress) = 0;
    virtual void ShowValue() = 0;
    /// Anchors a part between two fractions of the track.
    void Span(RectTransform& part, float from, float to) const;

private:
    UiAxis TrackAxis() const;
    bool IsReversed() const;
    void Follow(const PointerEvent& event, bool isPress);

    Ref<RectTransform> m_Handle;
    SlideDirection m_Direction;
};

/// A value in a range, shown by a fill and a handle. Without a handle it is a bar that takes no input.
class Slider : public SlidingControl {
    QUOR_TYPE(Slider);

public:
    Slider() : SlidingControl(SlideDirection::LeftToRight) {}

    float GetValue() const { return m_Value; }
    /// Clamps it, and raises `ValueChanged` when it differs.
    void SetValue(float value);
    float NormalizedValue() const { return InverseLerp(m_MinValue, m_MaxValue, m_Value); }
    void SetNormalizedValue(float fraction) { SetValue(Lerp(m_MinValue, m_MaxValue, fraction)); }
    float MinValue() const { return m_MinValue; }
    float MaxValue() const { return m_MaxValue; }
    void SetRange(float min, float max);

    /// It is stretched over that share of its parent or, if it has a filled image, filled that far.
    const Ref<RectTransform>& Fill() const { return m_Fill; }

private:
    void SlideTo(float fraction, bool) override { SetNormalizedValue(fraction); }
    void ShowValue() override;

    Ref<RectTransform> m_Fill;
    float m_MinValue = 0;
    float m_MaxValue = 1;
    bool m_WholeNumbers = false;
    float m_Value = 0;
};

/// A handle of some size at a position from 0 to 1.
class Scrollbar : public SlidingControl {
    QUOR_TYPE(Scrollbar);

public:
    Scrollbar() : SlidingControl(SlideDirection::BottomToTop) {}

    float GetValue() const { return m_Value; }
    void SetValue(float value);
    /// The handle's share of the track.
    float Size() const { return m_Size; }
    void SetSize(float size);
    /// Sets both without raising `ValueChanged`.
    void Show(float value, float size);

private:
    void SlideTo(float fraction, bool isPress) override;
    void ShowValue() override;

    float m_Value = 0;
    float m_Size = 0.2f;
    /// From the start of the handle to where the finger holds it.
    float m_Grip = 0;
};

} // namespace engine
