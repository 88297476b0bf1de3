/*
 * Creates the tagged main camera and a tilted sun in the scene, and returns the camera component.
 */
#include "support/stage.h"

#include "engine/gfx/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace test {

Ref<engine::Camera> BuildStage(Vector3 cameraAt, Vector3 lookAt) {
    const Ref<engine::SceneObject> camera = engine::SceneObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform()->SetPosition(cameraAt);
    // Comes after the position, because the direction to the point depends on where the camera
    // stands.
    camera->GetTransform()->LookAt(lookAt);
    engine::SceneObject::Create("Sun")->GetTransform()->SetEulerAngles({50, -30, 0});
    return camera->AddComponent<engine::Camera>();
}

} // namespace test
