/*
 * Turns a finger's place on a track into a value, and a value into the anchors of the handle and
 * the fill. Follow converts the pointer to a fraction of the handle's parent, mirrors it for
 * reversed directions and hands it to SlideTo. The value's setter then has ShowValue place the
 * parts through Span, which mirrors the fractions back. The setters raise the event only when the
 * stored value changes.
 */
#include "engine/ui/controls/slider.h"

#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"

QUOR_ENUM(engine::SlideDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom);

QUOR_REGISTER(engine::SlidingControl) {
    QUOR_FIELDS(m_Handle, m_Direction);
}

QUOR_REGISTER(engine::Slider) {
    QUOR_FIELDS(m_Fill, m_MinValue, m_MaxValue, m_WholeNumbers, m_Value);
}

QUOR_REGISTER(engine::Scrollbar) {
    QUOR_FIELDS(m_Value, m_Size);
}

namespace engine {

void SlidingControl::OnPointerDown(const PointerEvent& event) {
    Follow(event, true);
}

void SlidingControl::OnDrag(const PointerEvent& event) {
    Follow(event, false);
}

void SlidingControl::OnEnable() {
    Control::OnEnable();
    ShowValue();
}

void SlidingControl::Span(RectTransform& part, float from, float to) const {
    Vector2 min = part.AnchorMin();
    Vector2 max = part.AnchorMax();
    // When reversed, a span from 0.2 to 0.5 becomes 0.5 to 0.8: both ends are mirrored and swap
    // places, so the minimum anchor stays below the maximum.
    Along(min, TrackAxis()) = IsReversed() ? 1 - to : from;
    Along(max, TrackAxis()) = IsReversed() ? 1 - from : to;
    part.SetAnchors(min, max);
}

UiAxis SlidingControl::TrackAxis() const {
    const bool horizontal = m_Direction == SlideDirection::LeftToRight || m_Direction == SlideDirection::RightToLeft;
    return horizontal ? UiAxis::Horizontal : UiAxis::Vertical;
}

bool SlidingControl::IsReversed() const {
    return m_Direction == SlideDirection::RightToLeft || m_Direction == SlideDirection::TopToBottom;
}

void SlidingControl::Follow(const PointerEvent& event, bool isPress) {
    const Ref<RectTransform> track = CanDrag() ? m_Handle->ParentRect() : nullptr;
    Vector2 point;
    if (!track || !track->TryScreenToLocalPoint(event.Position, event.PressCamera, point)) return;
    const Rect area = track->GetRect();
    const float fraction = InverseLerp(0, Along(area.Size(), TrackAxis()), Along(point - area.Min(), TrackAxis()));
    SlideTo(IsReversed() ? 1 - fraction : fraction, isPress);
}

void Slider::SetValue(float value) {
    // NaN equals nothing, not even itself, so once stored it would pass for a change on every
    // call.
    value = Clamp(std::isnan(value) ? m_MinValue : value, m_MinValue, m_MaxValue);
    if (m_WholeNumbers) value = RoundToEven(value);
    if (std::exchange(m_Value, value) == value) return;
    ShowValue();
    ValueChanged(value);
}

void Slider::SetRange(float min, float max) {
    m_MinValue = min;
    m_MaxValue = max;
    SetValue(m_Value);
    // SetValue returns early when the value still fits, yet the same value lies at another
    // fraction of the new range.
    ShowValue();
}

void Slider::ShowValue() {
    const float fraction = NormalizedValue();
    if (Handle()) Span(*Handle(), fraction, fraction);
    if (!m_Fill) return;
    const Ref<Image> image = m_Fill->GetComponent<Image>();
    if (image && image->GetImageType() == ImageType::Filled) {
        image->SetFillAmount(fraction);
    } else {
        Span(*m_Fill, 0, fraction);
    }
}

void Scrollbar::SetValue(float value) {
    const float before = m_Value;
    Show(value, m_Size);
    if (m_Value != before) ValueChanged(m_Value);
}

void Scrollbar::SetSize(float size) {
    Show(m_Value, size);
}

void Scrollbar::Show(float value, float size) {
    m_Value = Clamp01(value);
    m_Size = Clamp01(size);
    ShowValue();
}

void Scrollbar::SlideTo(float fraction, bool isPress) {
    const float travel = 1 - m_Size;
    if (travel <= 0) return;
    if (isPress) {
        // With a size of 0.2 and a value of 0.5 the handle starts at 0.5 * 0.8 = 0.4. A press at
        // 0.45 gives a grip of 0.05 and leaves the value alone; a press beside the handle centres
        // it on the finger.
        m_Grip = fraction - m_Value * travel;
        if (m_Grip < 0 || m_Grip > m_Size) m_Grip = m_Size / 2;
    }
    SetValue((fraction - m_Grip) / travel);
}

void Scrollbar::ShowValue() {
    const float start = m_Value * (1 - m_Size);
    if (Handle()) Span(*Handle(), start, start + m_Size);
}

} // namespace engine
