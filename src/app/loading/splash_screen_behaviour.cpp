/*
 * Runs a fading panel as one routine begun in `Start`: the alpha rises, holds for `m_Duration` and
 * falls, and only then is the panel marked as finished.
 */
#include "app/loading/splash_screen_behaviour.h"

#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas_group.h"

QUOR_REGISTER(SplashScreenBehaviour) {
    type.Abstract();
}

QUOR_REGISTER(FadeSplashScreenBehaviour) {
    QUOR_FIELDS(m_Duration, m_FadeDuration, m_CanvasGroup);
}

QUOR_REGISTER(SplashScreenPlaylist) {
    QUOR_FIELDS(m_Screens);
}

void FadeSplashScreenBehaviour::Start() {
    StartRoutine(Play());
}

Routine FadeSplashScreenBehaviour::Play() {
    co_await Fade(0, 1);
    co_await WaitSeconds(m_Duration);
    co_await Fade(1, 0);
    SetIsFinished(true);
}

Routine FadeSplashScreenBehaviour::Fade(float from, float to) {
    for (float elapsed = 0; elapsed < m_FadeDuration;) {
        elapsed += engine::Time::DeltaTime();
        m_CanvasGroup->SetAlpha(engine::Lerp(from, to, elapsed / m_FadeDuration));
        co_await NextFrame{};
    }
    // With a zero `m_FadeDuration` the loop never runs, so this alone sets the end value.
    m_CanvasGroup->SetAlpha(to);
}
