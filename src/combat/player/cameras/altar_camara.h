#pragma once

#include "combat/player/cameras/camera_orientation.h"
#include "core/services/mono_director.h"

namespace engine {
class Camera;
}

/// The fixed view of an altar, given by a disabled locator camera of the scene. The main camera finds it as a scene
/// director while it is active.
class AltarCamara : public MonoDirectorBehaviour, public SFCameras::ICameraSource {
    QUOR_TYPE(AltarCamara);

public:
    Ref<engine::Transform> GetCameraTransform() override;
    SFCameras::CameraOrientation2 GetCameraOrientation() override;

private:
    void Awake() override;

    Ref<engine::Camera> m_CameraLocator;
};
