#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Camera;
}
class UnitModelBehaviour;

/// Turns its object at a constant speed, from the identity, in its local space; animation cannot override it.
class LocalSpaceRotateBehaviour : public engine::Behaviour {
    QUOR_TYPE(LocalSpaceRotateBehaviour);

protected:
    virtual void Write(engine::Transform& transform) const { transform.SetLocalRotation(m_Rotation); }

    float m_Speed = 45;
    Vector3 m_Axis = engine::Axis::Up;
    Quaternion m_Rotation{1, 0, 0, 0};

private:
    void Start() override;
    void FixedUpdate() override;
    void Update() override { Write(*GetTransform()); }
    void LateUpdate() override { Write(*GetTransform()); }
};

/// The same in world space.
class WorldSpaceRotateBehaviour : public LocalSpaceRotateBehaviour {
    QUOR_TYPE(WorldSpaceRotateBehaviour);

private:
    void Write(engine::Transform& transform) const override { transform.SetRotation(m_Rotation); }
};

/// Turns its object's up axis towards the camera: a billboard lying in the ground plane.
class LookAtCamera : public engine::Behaviour {
    QUOR_TYPE(LookAtCamera);

private:
    void OnEnable() override;
    void LateUpdate() override;
    void Point();

    Ref<engine::Camera> m_CurrentCamera;
    bool m_UpdateEveryFrame = false;
};

/// Scales one bone of a unit's model, by name, when the model is made.
class BoneScaler : public engine::Behaviour {
    QUOR_TYPE(BoneScaler);

public:
    void Scale(UnitModelBehaviour& modelBehaviour);

private:
    Vector3 m_Scale{1, 1, 1};
    std::string m_BoneName = "Scale_Node_Head01";
    Ref<engine::Transform> m_Bone;
};

/// Pulls its first child a little towards the main camera, so that it draws in front of what it stands on. It acts
/// in every third frame, and neighbours do not all act in the same one.
class RendererOffsetBehaviour : public engine::Behaviour {
    QUOR_TYPE(RendererOffsetBehaviour);

public:
    static constexpr int TIME_SLICING = 2;

private:
    void Start() override;
    void Update() override;

    float m_Offset = 0.1f;
    Ref<engine::Transform> m_Transform;
    Ref<engine::Transform> m_ChildTransform;
    Ref<engine::Transform> m_CameraTransform;
    int32_t m_FrameCount = 0;
};

/// Kept so that old content still loads; it does nothing.
class Deprecated_TimedDestroyBehaviour : public engine::Behaviour {
    QUOR_TYPE(Deprecated_TimedDestroyBehaviour);
};
