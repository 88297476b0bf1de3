/*
 * Moves a content rectangle behind a viewport by drag, wheel, scrollbar or leftover velocity. The
 * drag and wheel handlers set the content's anchored position at once. LateUpdate then flushes the
 * layout, measures the finger's speed or lets the content glide, and publishes the normalised
 * position to the scrollbars and the event. Overshoot is the shared judge of the ends: it returns
 * the move that would bring the content back, and the movement mode decides how much of that move
 * is applied.
 */
#include "engine/ui/controls/scroll_view.h"

#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/layout/layout.h"

QUOR_ENUM(engine::ScrollMovement, Unrestricted, Elastic, Clamped);

QUOR_REGISTER(engine::ScrollView) {
    QUOR_FIELDS(m_Content, m_Viewport, m_Horizontal, m_Vertical, m_Movement, m_Elasticity);
    QUOR_FIELDS(m_Inertia, m_DecelerationRate, m_HorizontalScrollbar, m_VerticalScrollbar);
}

namespace engine {

namespace {

constexpr float UnitsPerNotch = 120;
/// A glide ends below this many units a second.
constexpr float RestingSpeed = 1;
/// Sizes and distances below this count as none.
constexpr float Slack = 0.01f;
/// How quickly, per second, the velocity comes to match the finger's.
constexpr float VelocityResponse = 20;

/// How far the content follows a pull past its end: ever less, and never a whole viewport.
float Stretch(float pull, float viewSize) {
    constexpr float Give = 0.55f;
    // In a view of 100 units, a pull of 100 gives 1 - 1 / 1.55 of the view, about 35 units, and a
    // pull of 1000 gives about 85.
    return viewSize > 0 ? (1 - 1 / (std::abs(pull) * Give / viewSize + 1)) * viewSize * Sign(pull) : 0;
}

} // namespace

Ref<RectTransform> ScrollView::Viewport() const {
    return m_Viewport ? m_Viewport : GetRectTransform();
}

Ref<RectTransform> ScrollView::Content() const {
    if (m_Content || Viewport()->Children().empty()) return m_Content;
    return AsRect(*Viewport()->Children().front());
}

Vector2 ScrollView::NormalizedPosition() const {
    const Rect view = Viewport()->GetRect();
    const Rect content = ContentArea();
    const Vector2 hidden = content.Size() - view.Size();
    // This is the part of the content hidden to the left and below. Content 300 high in a view of
    // 100, with 50 hidden below, is at 50 / 200 = 0.25.
    const Vector2 before = view.Min() - content.Min();
    return {hidden.x > Slack ? before.x / hidden.x : 0, hidden.y > Slack ? before.y / hidden.y : 0};
}

void ScrollView::SetNormalizedPosition(Vector2 position) {
    SetHorizontalNormalizedPosition(position.x);
    SetVerticalNormalizedPosition(position.y);
}

bool ScrollView::WantsDrag(Vector2 direction) const {
    return std::abs(direction.x) > std::abs(direction.y) ? m_Horizontal : m_Vertical;
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
    Vector2 point;
    if (m_Drag || !Content() || !Viewport()->TryScreenToLocalPoint(event.Position, event.PressCamera, point)) return;
    m_LastContentPosition = Content()->AnchoredPosition();
    m_Drag = Drag{event.PointerId, point, m_LastContentPosition};
}

void ScrollView::OnDrag(const PointerEvent& event) {
    if (!m_Drag || m_Drag->PointerId != event.PointerId || !Content()) return;
    Vector2 point;
    if (!Viewport()->TryScreenToLocalPoint(event.Position, event.PressCamera, point)) return;

    // Measured from where the drag began, not from the last event, so content held back at an end
    // meets the finger again at the same spot.
    const Vector2 wanted = m_Drag->ContentStart + point - m_Drag->PointerStart;
    const Vector2 back = Overshoot(wanted - Content()->AnchoredPosition());
    const Vector2 view = Viewport()->Size();
    const bool elastic = m_Movement == ScrollMovement::Elastic;
    // `wanted + back` lies at the end of the content. `back` points inwards, so subtracting its
    // stretched share lets elastic content go a little past that end. Unrestricted content has no
    // `back` and simply follows the finger.
    MoveContent(wanted + back - (elastic ? Vector2(Stretch(back.x, view.x), Stretch(back.y, view.y)) : Vector2(0)));
}

void ScrollView::OnEndDrag(const PointerEvent& event) {
    if (m_Drag && m_Drag->PointerId == event.PointerId) m_Drag.reset();
}

void ScrollView::OnScroll(Vector2 notches) {
    if (!Content()) return;
    // A notch of 1 on y moves the content by -120 on y or, where vertical scrolling is off, by
    // +120 on x, so a plain wheel also works a horizontal list.
    const Vector2 shift = (m_Vertical ? -notches : Vector2(notches.y - notches.x, 0)) * UnitsPerNotch;
    StopMovement();
    MoveContent(Content()->AnchoredPosition() + shift + Overshoot(shift));
}

void ScrollView::OnEnable() {
    UiBehaviour::OnEnable();
    if (m_HorizontalScrollbar) {
        m_HorizontalScrollbar->ValueChanged += Bind(this, &ScrollView::SetHorizontalNormalizedPosition);
    }
    if (m_VerticalScrollbar)
        m_VerticalScrollbar->ValueChanged += Bind(this, &ScrollView::SetVerticalNormalizedPosition);
}

void ScrollView::OnDisable() {
    UiBehaviour::OnDisable();
    if (m_HorizontalScrollbar) {
        m_HorizontalScrollbar->ValueChanged -= Bind(this, &ScrollView::SetHorizontalNormalizedPosition);
    }
    if (m_VerticalScrollbar)
        m_VerticalScrollbar->ValueChanged -= Bind(this, &ScrollView::SetVerticalNormalizedPosition);
    m_Drag.reset();
    StopMovement();
}

void ScrollView::LateUpdate() {
    if (!Content()) return;
    // Content that was filled in this frame must have its size before its ends are judged.
    Layout::Flush();
    // TrackFinger divides by the frame time, so a frame of no length is skipped.
    if (const float deltaTime = Time::UnscaledDeltaTime(); deltaTime > 0) {
        m_Drag ? TrackFinger(deltaTime) : Glide(deltaTime);
    }
    Publish();
}

Rect ScrollView::ContentArea() const {
    const Ref<RectTransform> view = Viewport();
    const Ref<RectTransform> content = Content();
    if (!content) return view->GetRect();

    Matrix4 toView(1.0f);
    for (Ref<Transform> node = content; node && node != view; node = node->Parent()) {
        toView = node->LocalMatrix() * toView;
    }
    const Rect area = content->BoundsUnder(toView);
    const Vector2 lack = glm::max(view->Size() - area.Size(), Vector2(0));
    // Small content is grown on both sides according to its pivot. With 60 units in a view of 100
    // the lack is 40; a pivot of 1 puts all of it below, which keeps the upper edge where it was.
    return {area.Min() - lack * content->Pivot(), area.Size() + lack};
}

Vector2 ScrollView::Overshoot(Vector2 shift) const {
    Vector2 back(0);
    if (m_Movement == ScrollMovement::Unrestricted) return back;
    const Rect view = Viewport()->GetRect();
    const Rect content = ContentArea();
    for (const UiAxis axis : UiAxes) {
        const float lowGap = Along(content.Min() + shift - view.Min(), axis);
        const float highGap = Along(view.Max() - content.Max() - shift, axis);
        // An open gap means that the view shows space past that end. The area is at least as large
        // as the view, so the two gaps add up to zero or less and cannot both be open.
        if (Allows(axis)) Along(back, axis) = lowGap > Slack ? -lowGap : highGap > Slack ? highGap : 0;
    }
    return back;
}

void ScrollView::MoveContent(Vector2 position) const {
    const Vector2 current = Content()->AnchoredPosition();
    Content()->SetAnchoredPosition({m_Horizontal ? position.x : current.x, m_Vertical ? position.y : current.y});
}

void ScrollView::ScrollTo(UiAxis axis, float position) {
    if (!Content()) return;
    Layout::Flush();
    const Rect view = Viewport()->GetRect();
    const Rect content = ContentArea();
    Vector2 anchored = Content()->AnchoredPosition();
    Along(anchored, axis) += Along(view.Min() - (content.Size() - view.Size()) * position - content.Min(), axis);
    Content()->SetAnchoredPosition(anchored);
    // Otherwise a glide still under way would carry the content off the position just set.
    Along(m_Velocity, axis) = 0;
}

void ScrollView::TrackFinger(float deltaTime) {
    const Vector2 position = Content()->AnchoredPosition();
    const Vector2 speed = (position - std::exchange(m_LastContentPosition, position)) / deltaTime;
    // At 60 frames a second the blend is 20 / 60, so the velocity goes a third of the way each
    // frame and one jerky frame does not decide the glide.
    m_Velocity = m_Inertia ? Lerp(m_Velocity, speed, deltaTime * VelocityResponse) : Vector2(0);
}

void ScrollView::Glide(float deltaTime) {
    const Vector2 back = Overshoot({0, 0});
    if (back == Vector2(0) && m_Velocity == Vector2(0)) return;

    const Vector2 start = Content()->AnchoredPosition();
    Vector2 position = start;
    for (const UiAxis axis : UiAxes) {
        float& at = Along(position, axis);
        float& speed = Along(m_Velocity, axis);
        if (m_Movement == ScrollMovement::Elastic && Along(back, axis) != 0) {
            at = SmoothDamp(at, at + Along(back, axis), speed, m_Elasticity, Infinity, deltaTime);
        } else {
            // The power makes the decay independent of the frame rate: at a rate of 0.135, half a
            // second leaves about 0.37 of the speed, however many frames it took.
            speed *= m_Inertia && Allows(axis) ? std::pow(m_DecelerationRate, deltaTime) : 0;
            if (std::abs(speed) < RestingSpeed) speed = 0;
            at += speed * deltaTime;
        }
    }
    if (m_Movement == ScrollMovement::Clamped) {
        const Vector2 stop = Overshoot(position - start);
        // An axis that ran into its end is put back there and loses its speed; the other glides
        // on.
        position += stop;
        m_Velocity = {stop.x == 0 ? m_Velocity.x : 0, stop.y == 0 ? m_Velocity.y : 0};
    }
    MoveContent(position);
}

void ScrollView::Publish() {
    const Vector2 position = NormalizedPosition();
    const Vector2 shown = Viewport()->Size() / glm::max(ContentArea().Size(), Vector2(Slack));
    // Show does not raise the bar's `ValueChanged`, which would lead back into ScrollTo and stop
    // the glide in every frame.
    if (m_HorizontalScrollbar) m_HorizontalScrollbar->Show(position.x, shown.x);
    if (m_VerticalScrollbar) m_VerticalScrollbar->Show(position.y, shown.y);
    if (std::exchange(m_Published, position) != position) Scrolled(position);
}

} // namespace engine
