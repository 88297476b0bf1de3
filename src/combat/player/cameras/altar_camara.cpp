/*
 * Hands the main camera a fixed view by reading the pose and field of view of a locator camera
 * placed in the scene.
 */
#include "combat/player/cameras/altar_camara.h"

#include "engine/gfx/camera.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(AltarCamara) {
    QUOR_FIELDS(m_CameraLocator);
}

void AltarCamara::Awake() {
    if (m_CameraLocator) m_CameraLocator->SetEnabled(false);
}

Ref<engine::Transform> AltarCamara::GetCameraTransform() {
    return m_CameraLocator ? m_CameraLocator->GetTransform() : nullptr;
}

SFCameras::CameraOrientation2 AltarCamara::GetCameraOrientation() {
    // Without a locator this gives a zeroed orientation, just as GetCameraTransform gives null.
    if (!m_CameraLocator) return {};
    const Ref<engine::Transform> view = m_CameraLocator->GetTransform();
    return SFCameras::CameraOrientation2::FromWorldValues(view->Position(), view->Forward(),
                                                          m_CameraLocator->FieldOfView);
}
