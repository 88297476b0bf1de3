/*
 * Turns the engine's touches into double taps by following one finger at a time through `Update`.
 * A touch that ends in time and in place becomes the first tap, or completes the pair and calls
 * the handler. A touch that is cancelled, strays or lasts too long clears everything.
 */
#include "combat/abilities/double_tap_recognizer.h"

#include "engine/gfx/screen.h"
#include "engine/input/input.h"
#include "engine/scene/time.h"

namespace {

constexpr float CM_PER_INCH = 2.54f;

} // namespace

DoubleTapRecognizer::DoubleTapRecognizer(float maxDurationSeconds, float maxVariationCentimeters, Handler onRecognized)
    : m_MaxDuration(maxDurationSeconds),
      m_MaxVariationCm(maxVariationCentimeters),
      m_OnRecognized(std::move(onRecognized)) {}

void DoubleTapRecognizer::Reset() {
    m_Finger = -1;
    m_HasFirstTap = false;
}

// Pixels become centimetres through the screen's density: 100 pixels at 200 dpi are 1.27 cm. Where
// the density is unknown the distance counts as 0.
bool DoubleTapRecognizer::TooFar(Vector2 a, Vector2 b) const {
    const float dpi = engine::Screen::Dpi();
    const float centimetres = dpi > 0 ? engine::Magnitude(a - b) / dpi * CM_PER_INCH : 0;
    return centimetres > m_MaxVariationCm;
}

void DoubleTapRecognizer::Update() {
    const double now = engine::Time::UnscaledElapsed();
    // A finger that is down may be the second tap, begun in time, so the first tap is kept until
    // it lifts.
    if (m_HasFirstTap && now - m_FirstTapEnd > m_MaxDuration && m_Finger < 0) m_HasFirstTap = false;
    for (const engine::Touch& touch : engine::Input::Touches()) {
        if (touch.Phase == engine::TouchPhase::Began && m_Finger < 0) {
            m_Finger = touch.FingerId;
            m_DownPosition = touch.Position;
            m_DownTime = now;
            if (m_HasFirstTap && (now - m_FirstTapEnd > m_MaxDuration || TooFar(m_FirstTapPosition, touch.Position)))
                m_HasFirstTap = false;
            continue;
        }
        if (touch.FingerId != m_Finger) continue;
        if (touch.Phase == engine::TouchPhase::Canceled || TooFar(m_DownPosition, touch.Position) ||
            now - m_DownTime > m_MaxDuration) {
            Reset();
            continue;
        }
        if (touch.Phase != engine::TouchPhase::Ended) continue;
        m_Finger = -1;
        if (!m_HasFirstTap) {
            m_HasFirstTap = true;
            m_FirstTapPosition = m_DownPosition;
            m_FirstTapEnd = now;
            continue;
        }
        // Cleared before the call, so a third tap starts a new pair.
        m_HasFirstTap = false;
        if (m_OnRecognized && !m_OnRecognized.IsExpired()) m_OnRecognized(m_FirstTapPosition);
    }
}
