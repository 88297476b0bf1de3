/*
 * Samples a keyframed camera move: the fraction is scaled by the last keyframe's frame value, and
 * the pair of keyframes around that point is blended.
 */
#include "combat/player/cameras/camera_animation_sequence.h"

#include <algorithm>

#include "engine/base/numeric.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(CameraAnimationSequence::CameraAnimationKeyframe) {
    QUOR_FIELDS(m_FrameValue, m_FOV, m_Position, m_Rotation);
}

QUOR_REGISTER(CameraAnimationSequence) {
    QUOR_FIELDS(m_BoneName, m_Keyframes);
}

float CameraAnimationSequence::Duration() const {
    return m_Keyframes.empty() ? 0.0f : m_Keyframes.back().m_FrameValue;
}

CameraAnimationSequence::CameraAnimationKeyframe CameraAnimationSequence::Interpolate(float t) const {
    const float e = t * Duration();
    CameraAnimationKeyframe result;
    // The earliest pair that holds e wins. With keyframes at 0, 10 and 30, t = 0.5 gives e = 15,
    // so the second pair is blended at h = 0.25.
    for (size_t i = 0; i < m_Keyframes.size(); ++i) {
        const CameraAnimationKeyframe& from = m_Keyframes[i];
        // No pair held e, or there is only one keyframe. An empty list never gets here and yields
        // a default frame.
        if (i + 1 == m_Keyframes.size()) {
            result = from;
            break;
        }
        const CameraAnimationKeyframe& to = m_Keyframes[i + 1];
        if (from.m_FrameValue <= e && e <= to.m_FrameValue) {
            const float span = to.m_FrameValue - from.m_FrameValue;
            // Two keyframes at one time are a jump, not a blend of 0/0.
            const float h = span > 0 ? (e - from.m_FrameValue) / span : 1.0f;
            const float c = std::clamp(h, 0.0f, 1.0f);
            result.m_FOV =
                engine::ToInt(static_cast<float>(from.m_FOV) + static_cast<float>(to.m_FOV - from.m_FOV) * c);
            result.m_Position = engine::LerpUnclamped(from.m_Position, to.m_Position, c);
            result.m_Rotation = engine::EulerAngles(engine::Lerp(from.GetRotation(), to.GetRotation(), h));
            break;
        }
    }
    // The result is a pose only, so the frame value copied from the last keyframe is dropped too.
    result.m_FrameValue = 0;
    return result;
}
