#pragma once

#include "engine/base/math.h"
#include "engine/base/ref.h"

namespace engine {
class Camera;
}

namespace test {

/// What a fight needs to be seen: the main camera, standing there and looking at that point, and a sun.
Ref<engine::Camera> BuildStage(Vector3 cameraAt, Vector3 lookAt);

} // namespace test
