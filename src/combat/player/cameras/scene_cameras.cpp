/*
 * Small scene behaviours that size the starting cameras, switch off surplus ones, or let animated
 * joints drive a map camera.
 */
#include "combat/player/cameras/scene_cameras.h"

#include "combat/player/cameras/camera_orientation.h"
#include "engine/gfx/camera.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"

QUOR_REGISTER(CameraStartLocation) {}
QUOR_REGISTER(NoExtraCamera) {}
QUOR_REGISTER(FreeCamera) {
    QUOR_FIELDS(m_RotateSpeed, m_ZoomSpeed);
}
QUOR_REGISTER(MapCameraAnim) {
    QUOR_FIELDS(cameraJoint, cameraFovJoint);
}

Ref<CameraStartLocation> CameraStartLocation::Get() {
    return s_Singleton.Lock();
}

void CameraStartLocation::Awake() {
    // A later instance never displaces a living one, yet its own cameras are still sized below.
    if (!s_Singleton.Lock()) s_Singleton = this;
    const float size = SFCameras::CameraOrientation2::CalculateOrthoSize(11);
    for (const Ref<engine::Camera>& camera : GetComponentsInChildren<engine::Camera>(true))
        camera->OrthographicSize = size;
}

void CameraStartLocation::Activate() {
    GetSceneObject()->SetActive(true);
}

void CameraStartLocation::Deactivate() {
    GetSceneObject()->SetActive(false);
}

void NoExtraCamera::Start() {
    GetSceneObject()->SetActive(false);
}

void MapCameraAnim::Start() {
    cam = GetComponent<engine::Camera>();
}

void MapCameraAnim::Update() {
    // The camera is looked up once in Start; if it or either joint is missing, nothing is copied.
    if (!cam || !cameraJoint || !cameraFovJoint) return;
    cam->GetTransform()->SetPositionAndRotation(cameraJoint->Position(), cameraJoint->Rotation());
    // The joint's angle is used as a plain number: a local x of 40 degrees gives a field of view
    // of 40.
    cam->FieldOfView = cameraFovJoint->LocalEulerAngles().x;
}
