/*
 * Plays custom content on a target: initialising copies the content's duration, starting shows
 * progress 0, and each update adds the frame's step and hands `AnimateValues` a progress of at
 * most 1.
 */
#include "ui/animation/handlers/ui_custom_animation_handler.h"

#include "engine/base/log.h"

QUOR_REGISTER(UI::UICustomAnimationHandlerBase) {
    QUOR_FIELDS(m_Loop);
}

namespace UI {

float UICustomAnimationHandlerBase::GetContentDuration() const {
    if (m_Loop) return engine::Infinity;
    if (!HasContent()) return 0;
    // A play keeps the duration it copied when it was initialised, so a later change to the shared
    // content waits for the next play.
    return IsPlaying() ? m_ContentDuration : Content()->m_ContentDuration;
}

std::string UICustomAnimationHandlerBase::GetContentName() const {
    return Content() ? Content()->Name() : "";
}

void UICustomAnimationHandlerBase::InitializeAnimation() {
    if (!Content() || !HasTarget()) {
        engine::Log::Error(Name() + (Content() ? ".UIScaleAnimationHandler.StartAnimation: No target set."
                                               : "UIScaleAnimationHandler.StartAnimation: No animation set."));
        KillAnimation();
        return;
    }
    m_ContentDuration = Content()->m_ContentDuration;
    InitializeCustomAnimation();
}

void UICustomAnimationHandlerBase::StartAnimation() {
    if (!HasContent() || !HasTarget()) return;
    m_ContentTimer = 0;
    AnimateValues(0);
}

void UICustomAnimationHandlerBase::OnAnimationUpdate() {
    if (!HasContent() || !HasTarget()) return;
    // Guards the division below: content without a length goes straight to its end.
    if (m_ContentDuration <= 0) {
        AnimateValues(1);
        return;
    }
    m_ContentTimer += FrameStep();
    // Wraps rather than restarts, to keep the overshoot: at 2.5 of a duration of 2 the timer
    // becomes 0.5, a progress of 0.25.
    if (m_Loop) m_ContentTimer = std::fmod(m_ContentTimer, m_ContentDuration);
    AnimateValues(engine::Clamp01(m_ContentTimer / m_ContentDuration));
}

void UICustomAnimationHandlerBase::OnDisable() {
    if (HasTarget()) ResetTarget();
}

} // namespace UI
