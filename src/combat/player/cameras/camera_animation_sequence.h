#pragma once

#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/asset.h"

/// A keyframed camera move, relative to a bone of the unit that plays it.
class CameraAnimationSequence : public engine::DataAsset {
    QUOR_TYPE(CameraAnimationSequence);

public:
    struct CameraAnimationKeyframe {
        CameraAnimationKeyframe() = default;
        /// At frame value 0.
        CameraAnimationKeyframe(int fov, Vector3 position, Vector3 rotation)
            : m_FOV(fov), m_Position(position), m_Rotation(rotation) {}

        float GetFrameValue() const { return m_FrameValue; }
        int GetFOV() const { return m_FOV; }
        /// In the bone's space.
        Vector3 GetPosition() const { return m_Position; }
        Quaternion GetRotation() const { return engine::Euler(m_Rotation); }
        /// Euler angles in degrees.
        Vector3 GetVectorRotation() const { return m_Rotation; }

        float m_FrameValue = 0;
        int m_FOV = 0;
        Vector3 m_Position{0.0f};
        Vector3 m_Rotation{0.0f};
    };

    const std::string& GetBoneName() const { return m_BoneName; }
    const std::vector<CameraAnimationKeyframe>& Keyframes() const { return m_Keyframes; }
    /// The last keyframe's frame value; 0 without keyframes.
    float Duration() const;
    /// The frame at fraction t of the sequence. Before the first keyframe and after the last it gives the last one.
    CameraAnimationKeyframe Interpolate(float t) const;

    std::string m_BoneName;
    /// In increasing frame value.
    std::vector<CameraAnimationKeyframe> m_Keyframes;
};
