#pragma once

#include "engine/base/math.h"
#include "engine/base/ref.h"

namespace engine {
class Transform;
}

namespace SFCameras {

/// Where a battle camera should stand, where it looks, and how wide it sees.
struct CameraOrientation2 {
    static CameraOrientation2 FromWorldValues(Vector3 position, Vector3 direction, float size);
    /// t is clamped to [0, 1]; the direction is blended but not renormalised.
    static CameraOrientation2 Lerp(const CameraOrientation2& from, const CameraOrientation2& to, float t);
    /// The orthographic half height that shows `cameraWidth` units across the screen.
    static float CalculateOrthoSize(float cameraWidth);

    /// Along the direction with world up; identity for a zero direction.
    Quaternion TargetRotation() const;

    Vector3 m_TargetLocation{0.0f};
    /// Not necessarily of unit length.
    Vector3 m_TargetDirection{0.0f};
    /// The vertical field of view in degrees for a perspective camera, an orthographic half height otherwise.
    float m_OrthoSize = 0;
};

/// Something the main camera can frame: a transform it keeps in view and the view it asks for.
class ICameraSource : public virtual Object {
public:
    virtual Ref<engine::Transform> GetCameraTransform() = 0;
    virtual CameraOrientation2 GetCameraOrientation() = 0;
};

} // namespace SFCameras
