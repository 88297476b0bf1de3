#pragma once

#include "engine/base/delegate.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"

/// Recognises two quick taps at one place from the engine's touches, on unscaled time. A tap is a touch that ends
/// within the longest duration and moves less than the largest variation; the second must begin within the longest
/// duration of the first one's end and land within the variation of it. Feed it every frame with `Update`.
class DoubleTapRecognizer : public virtual Object {
public:
    /// Takes where the first tap began.
    using Handler = Delegate<void(Vector2)>;

    DoubleTapRecognizer(float maxDurationSeconds, float maxVariationCentimeters, Handler onRecognized);

    void Update();
    void Reset();

private:
    bool TooFar(Vector2 a, Vector2 b) const;

    float m_MaxDuration;
    float m_MaxVariationCm;
    Handler m_OnRecognized;
    int m_Finger = -1;
    Vector2 m_DownPosition{0};
    double m_DownTime = 0;
    bool m_HasFirstTap = false;
    Vector2 m_FirstTapPosition{0};
    double m_FirstTapEnd = 0;
};
