/*
 * Scrolls a view's content until a chosen child sits at a chosen place in the viewport. ScrollTo
 * stores the target and registers with Chrono; each OnUpdate then works out the position anew,
 * moves the content part of the way and deregisters on arrival. SnapTo makes the same move in one
 * step. The subclasses supply GetScrollPosition for their axis, built on the shared measurements
 * of viewport, range and child offset.
 */
#include "ui/scrolling/scroller.h"

#include "core/time/chrono.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/layout/layout_group.h"

using engine::Along;
using engine::RectTransform;

namespace Core {

namespace {

bool TakesPartInLayout(const engine::Transform& child) {
    const auto element = child.GetComponent<engine::LayoutElement>();
    return child.GetSceneObject()->ActiveSelf() && !(element && element->IgnoreLayout());
}

} // namespace

Scroller::Scroller(engine::UiAxis axis, const Ref<engine::ScrollView>& scrollRect, float duration, float maxDelta)
    : ScrollRect(scrollRect), m_Axis(axis), m_Duration(duration), m_MaxDelta(maxDelta) {
    if (!scrollRect) throw engine::ArgumentNullException("scrollRect");
    // May find nothing; the padding is then left out of the alignment.
    LayoutGroup = scrollRect->GetComponentInChildren<engine::LayoutGroup>();
    scrollRect->SetHorizontal(AllowHorizontal());
    scrollRect->SetVertical(AllowVertical());
}

void Scroller::SetScrollDuration(float duration) {
    if (duration < 0) throw engine::ArgumentException("duration must be non-negative");
    m_Duration = duration;
}

void Scroller::ScrollTo(const Ref<RectTransform>& child, Alignment alignment, float distance) {
    // Comes first because it throws on an alignment that the axis does not have, which leaves a
    // scroll under way untouched.
    m_TargetPosition = GetScrollPosition(*child, alignment, distance);
    m_Target = child;
    m_Alignment = alignment;
    m_Distance = distance;
    ScrollRect->StopMovement();
    // A call during a scroll only changes the target: the scroller stays registered once and keeps
    // its velocity, so the movement bends towards the new child.
    if (!std::exchange(m_Registered, true)) Chrono::Register(this);
}

void Scroller::SnapTo(const Ref<RectTransform>& child, Alignment alignment) {
    ScrollRect->Content()->SetAnchoredPosition(GetScrollPosition(*child, alignment, 0));
    // Ends a scroll under way, which would otherwise pull the content off again at the next
    // update.
    Stop();
    ScrollRect->StopMovement();
}

void Scroller::Stop() {
    // The velocity is cleared too, so that the next scroll starts from rest.
    m_TargetPosition = m_CurrentVelocity = {};
    if (std::exchange(m_Registered, false)) Chrono::Deregister(this);
}

void Scroller::OnUpdate(double deltaTime) {
    constexpr float ArrivalDistance = 0.01f;
    if (!m_Registered) return;
    // A drag by the user cancels the scroll for good rather than pausing it. The null test must
    // come first, as IsDragging dereferences the view.
    if (!ScrollRect || IsDragging()) return Stop();
    // Worked out again each time, because the layout may move or resize the child during the
    // scroll. Without a target the last position stands.
    if (m_Target) m_TargetPosition = GetScrollPosition(*m_Target, m_Alignment, m_Distance);

    const Vector2 position = engine::SmoothDamp(AnchoredPos(), m_TargetPosition, m_CurrentVelocity, m_Duration,
                                                m_MaxDelta, static_cast<float>(deltaTime));
    ScrollRect->Content()->SetAnchoredPosition(position);
    if (engine::Distance(position, m_TargetPosition) < ArrivalDistance) Stop();
}

Vector2 Scroller::GetPosition(const engine::Transform& child) const {
    Vector2 position = AnchoredPos();
    // With content of 1000 in a viewport of 400 the range is 600, so an offset of 700 becomes 600.
    // Content of 300 gives a range of -100, which the max raises to 0 to keep the bounds in order.
    Along(position, m_Axis) = engine::Clamp(ContentOffsetFrom(child), 0, std::max(0.0f, ScrollRange()));
    return position;
}

// Returns an index that counts only children taking part in the layout, 0 when the content is not
// scrolled, and -1 when it is scrolled but no child counts.
int Scroller::FindClosest() const {
    if (!ScrollRect) return 0;
    const int scrolled = engine::ToInt(Along(AnchoredPos(), m_Axis));
    if (scrolled < 1) return 0;

    const bool atEnd = scrolled >= engine::ToInt(ScrollRange());
    int best = -1;
    float bestDistance = engine::Infinity;
    int index = 0;
    for (const Ref<engine::Transform>& child : ScrollRect->Content()->Children()) {
        if (!TakesPartInLayout(*child)) continue;
        const float distance = engine::Distance(AnchoredPos(), GetPosition(*child));
        // At the end each child passes, so the last one wins. With a range of 600, children at
        // 600, 700 and 800 are all clamped to 600, and by distance alone the first would win the
        // tie.
        if (distance < bestDistance || atEnd) {
            best = index;
            bestDistance = distance;
        }
        ++index;
    }
    return best;
}

bool Scroller::IsDragging() const {
    return ScrollRect->IsDragging();
}

Vector2 Scroller::Velocity() const {
    return ScrollRect->Velocity();
}

Vector2 Scroller::AnchoredPos() const {
    return ScrollRect ? ScrollRect->Content()->AnchoredPosition() : Vector2();
}

float Scroller::ViewportSize() const {
    return Along(ScrollRect->Viewport()->Size(), m_Axis);
}

float Scroller::ScrollRange() const {
    // Zero or negative when the content fits the viewport, so callers test or clamp it.
    return Along(ScrollRect->Content()->Size(), m_Axis) - ViewportSize();
}

float Scroller::ContentOffsetFrom(const engine::Transform& child) const {
    // Both points move together as the content scrolls, so the difference does not depend on the
    // current scroll position. Turning it into the viewport's space puts it in the same units as
    // the sizes.
    const Vector3 offset = ScrollRect->Content()->Position() - child.Position();
    return Along(Vector2(ScrollRect->Viewport()->InverseTransformVector(offset)), m_Axis);
}

void Scroller::RefuseAlignment(Alignment alignment) const {
    throw engine::ArgumentException(Format("Invalid Aligment '{0}' for {1}", alignment, TypeName()));
}

Vector2 VerticalScroller::GetScrollPosition(const RectTransform& child, Alignment alignment, float distance) const {
    if (alignment == Alignment::Left || alignment == Alignment::Right) RefuseAlignment(alignment);
    if (ScrollRange() <= 0) return {0, distance};

    float y = ContentOffsetFrom(child);
    // For a viewport of 400 and a child of 100, 300 is spare. An offset of 500 then gives 500 for
    // Top before padding, 350 for Middle and 200 for Bottom.
    const float spare = ViewportSize() - child.Size().y;
    if (alignment == Alignment::Middle) y -= spare / 2;
    if (alignment == Alignment::Bottom) y -= spare;
    if (alignment == Alignment::Top && LayoutGroup) y -= LayoutGroup->GetPadding().Top;
    // The distance is added after the clamp, so it can push past the ends: 600 at the limit with a
    // distance of 30 gives 630.
    return {AnchoredPos().x, engine::Clamp(y, 0, ScrollRange()) + distance};
}

Vector2 HorizontalScroller::GetScrollPosition(const RectTransform& child, Alignment alignment, float distance) const {
    if (alignment == Alignment::Top || alignment == Alignment::Bottom) RefuseAlignment(alignment);
    if (alignment == Alignment::Middle) {
        // The child's centre goes to the viewport's, past the content's ends if need be.
        const RectTransform& viewport = *ScrollRect->Viewport();
        // The centre relative to the child's pivot: a pivot of 0 and a width of 100 give 50, a
        // pivot of 0.5 gives 0.
        const Vector2 centre = (Vector2(0.5f) - child.Pivot()) * child.Size();
        const float childX = viewport.InverseTransformPoint(child.TransformPoint(Vector3(centre, 0))).x;
        const float viewportX = (0.5f - viewport.Pivot().x) * viewport.Size().x;
        // Shifts the content by the gap between the centres: with the viewport's at 200 and the
        // child's at 250, it moves by -50.
        return {AnchoredPos().x + viewportX - childX + distance, AnchoredPos().y};
    }
    // Tested after Middle, which can therefore centre a child even in content that fits.
    if (ScrollRange() <= 0) return {distance, 0};

    float x = ContentOffsetFrom(child);
    if (alignment == Alignment::Right) x -= ViewportSize() - child.Size().x;
    if (alignment == Alignment::Left && LayoutGroup) x -= LayoutGroup->GetPadding().Left;
    return {x + distance, AnchoredPos().y};
}

} // namespace Core

QUOR_ENUM(Core::Scroller::Alignment, Top, Bottom, Left, Right, Middle);
