/*
 * Builds and blends camera views, and converts a wanted view width and a direction into the size
 * and rotation that a camera takes.
 */
#include "combat/player/cameras/camera_orientation.h"

#include <algorithm>

#include "engine/gfx/screen.h"

namespace SFCameras {

CameraOrientation2 CameraOrientation2::FromWorldValues(Vector3 position, Vector3 direction, float size) {
    return {position, direction, size};
}

CameraOrientation2 CameraOrientation2::Lerp(const CameraOrientation2& from, const CameraOrientation2& to, float t) {
    // The blends below do not clamp, so this keeps a t outside the range from overshooting either
    // view.
    t = std::clamp(t, 0.0f, 1.0f);
    return {engine::LerpUnclamped(from.m_TargetLocation, to.m_TargetLocation, t),
            engine::LerpUnclamped(from.m_TargetDirection, to.m_TargetDirection, t),
            from.m_OrthoSize + (to.m_OrthoSize - from.m_OrthoSize) * t};
}

float CameraOrientation2::CalculateOrthoSize(float cameraWidth) {
    // On a 1920 by 1080 screen the aspect is about 1.78, so a width of 32 gives a half height of
    // 9.
    const float aspect = static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    return cameraWidth / (aspect * 2.0f);
}

Quaternion CameraOrientation2::TargetRotation() const {
    return engine::LookRotation(m_TargetDirection);
}

} // namespace SFCameras
