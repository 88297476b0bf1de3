#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class Camera;
}

/// Where a scene's cameras start. The first one created is the one `Get` gives; its cameras show 11 units across.
class CameraStartLocation : public engine::Behaviour {
    QUOR_TYPE(CameraStartLocation);

public:
    /// Empty until one has been created, or once that one is gone.
    static Ref<CameraStartLocation> Get();
    void Activate();
    void Deactivate();

private:
    void Awake() override;

    static inline Weak<CameraStartLocation> s_Singleton;
};

/// Hides its own object when it starts, so a camera that a scene brings for its authors never draws in the game.
class NoExtraCamera : public engine::Behaviour {
    QUOR_TYPE(NoExtraCamera);

private:
    void Start() override;
};

/// The settings of a free-flying camera for developers.
class FreeCamera : public engine::Behaviour {
    QUOR_TYPE(FreeCamera);

public:
    float m_RotateSpeed = 45;
    float m_ZoomSpeed = 1;
};

/// Lets an animated joint carry a map camera: the camera on this object copies the pose of `cameraJoint` every frame,
/// and takes its field of view from the local x angle of `cameraFovJoint`.
class MapCameraAnim : public engine::Behaviour {
    QUOR_TYPE(MapCameraAnim);

public:
    Ref<engine::Transform> cameraJoint;
    Ref<engine::Transform> cameraFovJoint;

private:
    void Start() override;
    void Update() override;

    Ref<engine::Camera> cam;
};
