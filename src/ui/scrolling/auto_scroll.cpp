/*
 * Moves a scroll view's vertical position a little on each fixed update while m_CanScroll is set.
 * StartScrolling sets that flag through a delayed routine, and FixedUpdate clears it at the end of
 * the way.
 */
#include "ui/scrolling/auto_scroll.h"

#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/ui/controls/scroll_view.h"

using ScrollDirection = ScrollRectAutoScrollVerticalBehavior::ScrollDirection;

namespace {

/// Which way the normalised position moves; 0 for an invalid direction.
float SignOf(ScrollDirection direction) {
    if (direction == ScrollDirection::Up) return 1;
    if (direction == ScrollDirection::Down) return -1;
    Core::DebugUtil::DevException("Invalid scroll direction");
    return 0;
}

} // namespace

bool ScrollRectAutoScrollVerticalBehavior::IsScrollNeeded(Vector2 normalizedPosition, ScrollDirection direction) {
    const float sign = SignOf(direction);
    // Position 1 is the top and 0 the bottom. Going down from 0.3 there is way left, at 0 there is
    // none; an invalid direction has sign 0 and never needs scrolling.
    return (sign < 0 && normalizedPosition.y > 0) || (sign > 0 && normalizedPosition.y < 1);
}

void ScrollRectAutoScrollVerticalBehavior::StartScrolling() {
    // Drops a start that is still waiting, so repeated calls restart the delay.
    StopAllRoutines();
    StartRoutine(StartAfterDelay());
}

Routine ScrollRectAutoScrollVerticalBehavior::StartAfterDelay() {
    co_await WaitRealSeconds(m_DelayToStart);
    m_CanScroll = true;
}

void ScrollRectAutoScrollVerticalBehavior::ResetScrollPosition() {
    if (const float sign = SignOf(m_ScrollDirection); sign != 0)
        m_ScrollRect->SetNormalizedPosition({0, sign < 0 ? 1 : 0});
}

Vector2 ScrollRectAutoScrollVerticalBehavior::GetNewNormalizedPosition() const {
    // At speed 0.5, a step of 0.02 seconds downwards takes 0.8 to 0.79.
    return m_ScrollRect->NormalizedPosition() +
           Vector2(0, SignOf(m_ScrollDirection) * m_Speed * engine::Time::DeltaTime());
}

void ScrollRectAutoScrollVerticalBehavior::FixedUpdate() {
    // Once cleared the flag stays off, even if the view is moved back, until StartScrolling sets
    // it again.
    m_CanScroll = m_CanScroll && IsScrollNeeded(m_ScrollRect->NormalizedPosition(), m_ScrollDirection);
    if (m_CanScroll) m_ScrollRect->SetNormalizedPosition(GetNewNormalizedPosition());
}

QUOR_ENUM(ScrollDirection, Up, Down);

QUOR_REGISTER(ScrollRectAutoScrollVerticalBehavior) {
    QUOR_FIELDS(m_ScrollRect, m_Speed, m_ScrollDirection, m_DelayToStart);
}
