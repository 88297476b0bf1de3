#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class ScrollView;
}

/// Rolls a vertical scroll view at a steady speed until it reaches the end.
class ScrollRectAutoScrollVerticalBehavior : public engine::Behaviour {
    QUOR_TYPE(ScrollRectAutoScrollVerticalBehavior);

public:
    enum class ScrollDirection { Up, Down };

    static bool IsScrollNeeded(Vector2 normalizedPosition, ScrollDirection direction);

    /// Begins after the delay, in real time.
    void StartScrolling();
    /// Does not cancel a start that is still waiting.
    void StopScrolling() { m_CanScroll = false; }
    /// Goes to the end that it rolls from.
    void ResetScrollPosition();
    Vector2 GetNewNormalizedPosition() const;

private:
    void FixedUpdate() override;
    Routine StartAfterDelay();

    Ref<engine::ScrollView> m_ScrollRect;
    /// The share of the whole way that it covers in a second.
    float m_Speed = 0.5f;
    ScrollDirection m_ScrollDirection = ScrollDirection::Down;
    float m_DelayToStart = 0;
    bool m_CanScroll = false;
};
