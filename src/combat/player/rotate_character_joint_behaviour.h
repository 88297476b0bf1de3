#pragma once

#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Transform;
}

/// Turns single joints of a unit's model after the animation has posed them. A rotation lasts one frame, so whoever
/// wants it held sets it every frame.
class RotateCharacterJointBehaviour : public engine::Behaviour {
    QUOR_TYPE(RotateCharacterJointBehaviour);

public:
    /// A world rotation for the next late update; it replaces one set earlier in the frame.
    void SetJointToRotate(const Ref<engine::Transform>& joint, Quaternion rotation);

protected:
    void LateUpdate() override;

private:
    /// One entry per joint, in the order they were first set.
    std::vector<std::pair<Ref<engine::Transform>, Quaternion>> m_RotationQueue;
};
