/*
 * Small behaviours that turn, scale or shift a transform. The rotators keep their own rotation and
 * write it over the transform's, the camera-facing ones work from the camera's position, and the
 * bone scaler acts only when Scale is called.
 */
#include "fx/animation/transform_behaviours.h"

#include "combat/units/presentation/unit_model_behaviour.h"
#include "core/game_util.h"
#include "engine/base/random.h"
#include "engine/gfx/camera.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"

using namespace engine;

void LocalSpaceRotateBehaviour::Start() {
    // A near-zero axis is left as it is, since normalising it would divide by almost nothing.
    if (Magnitude(m_Axis) >= 0.00001f) m_Axis = Normalized(m_Axis);
}

void LocalSpaceRotateBehaviour::FixedUpdate() {
    // The rotation is accumulated in the field and not read back from the transform, so other
    // writers cannot disturb it. At speed 45 and a fixed step of 0.02 seconds, each step adds 0.9.
    m_Rotation = AngleAxis(m_Speed * Time::FixedDeltaTime(), m_Axis) * m_Rotation;
    Write(*GetTransform());
}

void LookAtCamera::OnEnable() {
    // A camera set in the content takes precedence. If none is found, the search is repeated at
    // the next enable.
    if (!m_CurrentCamera) m_CurrentCamera = GameUtil::GetMainCamera();
    Point();
}

void LookAtCamera::LateUpdate() {
    if (m_UpdateEveryFrame) Point();
}

void LookAtCamera::Point() {
    if (!m_CurrentCamera) return;
    Transform& self = *GetTransform();
    const Vector3 towards = Normalized(m_CurrentCamera->GetTransform()->Position() - self.Position());
    self.SetRotation(FromToRotation(self.Up(), towards) * self.Rotation());
    const Vector3 angles = self.EulerAngles();
    // The x angle is replaced after the turn towards the camera, so only y and z of that turn
    // remain.
    self.SetEulerAngles({270, angles.y, angles.z});
}

void BoneScaler::Scale(UnitModelBehaviour& modelBehaviour) {
    if (m_BoneName.empty()) return;
    m_Bone = modelBehaviour.GetBone(m_BoneName);
    // Sets the scale rather than multiplying it, so repeated calls do not add up. An unknown bone
    // name changes nothing.
    if (m_Bone) m_Bone->SetLocalScale(m_Scale);
}

void RendererOffsetBehaviour::Start() {
    m_Transform = GetTransform();
    if (m_Transform->ChildCount() > 0) m_ChildTransform = m_Transform->GetChild(0);
    if (const Ref<Camera> camera = GameUtil::GetMainCamera()) m_CameraTransform = camera->GetTransform();
    m_FrameCount = Random::Range(0, 2);
}

void RendererOffsetBehaviour::Update() {
    if (!m_Transform || !m_ChildTransform || !m_CameraTransform) return;
    // After acting, the count is 2; the next two frames lower it to 1 and 0 and return, and the
    // third reaches -1 and acts.
    if (--m_FrameCount >= 0) return;
    m_FrameCount = TIME_SLICING;
    const Vector3 place = m_Transform->Position();
    // Measured from the parent's position and not from the child's current one, so the offset does
    // not grow with each pass.
    m_ChildTransform->SetPosition(place + m_Offset * Normalized(m_CameraTransform->Position() - place));
}

QUOR_REGISTER(LocalSpaceRotateBehaviour) {
    QUOR_FIELDS(m_Speed, m_Axis, m_Rotation);
}

QUOR_REGISTER(WorldSpaceRotateBehaviour) {}

QUOR_REGISTER(LookAtCamera) {
    QUOR_FIELDS(m_CurrentCamera, m_UpdateEveryFrame);
}

QUOR_REGISTER(BoneScaler) {
    QUOR_FIELDS(m_Scale, m_BoneName);
}

QUOR_REGISTER(RendererOffsetBehaviour) {
    QUOR_FIELDS(m_Offset);
}

QUOR_REGISTER(Deprecated_TimedDestroyBehaviour) {}
