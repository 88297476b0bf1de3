/*
 * Lets act tracks drive the camera while they run. The animation track samples its sequence on
 * each update and, as a camera source, turns the sampled frame into world space through a bone; it
 * registers with the main camera on its first update and signs off when it ends. The mode track
 * only forwards a switch to the main camera. The punch track looks up its unit's follow camera
 * when it is initialized, then requests a punch at its start and removes it at its end.
 */
#include "combat/player/cameras/camera_tracks.h"

#include "combat/player/cameras/follow_camera_punch.h"
#include "combat/player/cameras/fov_follow_camera_behaviour.h"
#include "combat/units/combat_unit.h"
#include "core/debug/debug_draw.h"
#include "core/options/quor_debug_options.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "game/game_util.h"

QUOR_REGISTER(CameraAnimationTrack) {
    QUOR_FIELDS(m_Sequence, m_FollowUnit, m_Speed, m_BlendInDuration, m_BlendOutDuration, m_FromMainPlayerOnly,
                debugTime);
}

QUOR_REGISTER(CameraModeTrack) {
    QUOR_FIELDS(m_Mode, m_BlendDuration);
}

QUOR_REGISTER(CameraPunchTrack) {
    QUOR_FIELDS(m_Amount, m_BlendIn, m_BlendOut);
}

QUOR_REGISTER(CameraShakeTrack) {
    QUOR_FIELDS(m_Shake);
}

namespace {
// Null for a null unit, so callers test only the result. The pointer does not own the unit.
CombatUnit* AsCombatUnit(const Ref<Unit>& unit) {
    return unit ? Cast<CombatUnit>(unit).Get() : nullptr;
}
} // namespace

float CameraAnimationTrack::GetAnimationDuration() const {
    return m_Speed * ((m_Sequence ? m_Sequence->Duration() : 0.0f) - GetStartTime());
}

bool CameraAnimationTrack::TryStart(const Ref<ActParams>& params) {
    // The checks below read m_Params, so they come after the base class has accepted the start.
    if (!ParamsTrack::TryStart(params)) return false;
    if (!m_FromMainPlayerOnly) return true;
    const CombatUnit* unit = AsCombatUnit(m_Params->GetUnit());
    if (!unit) return false;
    if (GameUtil::IsMainPlayer(*unit)) return true;
    const CombatUnit* target = AsCombatUnit(m_Params->GetTarget());
    // A TeamB unit's move passes if it is aimed at the main player; a move by another player's
    // unit does not, whatever its target.
    return unit->GetTeam() == Team::TeamB && target && GameUtil::IsMainPlayer(*target);
}

void CameraAnimationTrack::OnStart() {
    const Ref<engine::SceneObject>& owner = m_Params->GetSceneObject();
    const Ref<CombatUnit> unit = owner ? owner->GetComponent<CombatUnit>() : nullptr;
    m_Bone = unit && m_Sequence ? unit->GetBone(m_Sequence->GetBoneName()) : nullptr;
    // The bone's pose is copied once into an object of its own, and m_Bone is pointed at that. The
    // rest of the track then works the same whether or not the view follows the unit.
    if (!m_FollowUnit && m_Bone) {
        m_Locator = engine::SceneObject::Create("CAMERA ANIMATION LOCATOR");
        m_Locator->GetTransform()->SetPositionAndRotation(m_Bone->Position(), m_Bone->Rotation());
        m_Bone = m_Locator->GetTransform();
    }
}

bool CameraAnimationTrack::OnUpdate(float time) {
    // Registration waits for the first update and happens once per run, even if there was no main
    // camera to register with.
    if (!m_Initialized) {
        m_MainCamera = SFCameras::MainCamera::Get();
        m_Initialized = true;
        if (m_MainCamera) m_MainCamera->StartAnimation(this);
    }
    if (!m_Sequence) return true;
    const float duration = GetAnimationDuration();
    // A sequence of no length shows its last frame rather than a frame of NaNs.
    m_CurrentFrame = m_Sequence->Interpolate(duration > 1e-5f ? time / duration : 1.0f);
    DrawFrames();
    return true;
}

void CameraAnimationTrack::OnEnd() {
    // Null if the track ended before its first update, so an animation that was never started is
    // not ended.
    if (m_MainCamera) m_MainCamera->EndAnimation();
    m_MainCamera = nullptr;
    m_Initialized = false;
    // Only the locator belongs to the track. m_Bone may be the unit's own bone, so it must not be
    // destroyed here.
    if (m_Locator) engine::Destroy(m_Locator);
    m_Locator = nullptr;
}

SFCameras::CameraOrientation2 CameraAnimationTrack::GetCameraOrientation() {
    if (!m_Bone) return {};
    // The frame's rotation is in the bone's space, so it is applied first and the bone's second;
    // the other order would turn the view about the wrong axes.
    const Quaternion rotation = m_Bone->Rotation() * m_CurrentFrame.GetRotation();
    return SFCameras::CameraOrientation2::FromWorldValues(m_Bone->TransformPoint(m_CurrentFrame.GetPosition()),
                                                          rotation * engine::Axis::Forward,
                                                          static_cast<float>(m_CurrentFrame.GetFOV()));
}

void CameraAnimationTrack::DrawFrames() const {
    if (!QuorDebugOptions::DebugCameraAnimations.IsSet() || !m_Bone) return;
    const auto draw = [&](const CameraAnimationSequence::CameraAnimationKeyframe& frame, Color color) {
        const Vector3 at = m_Bone->TransformPoint(frame.GetPosition());
        Core::DebugUtil::DrawBox(at, color, 0.2f, debugTime);
        const Vector3 along = m_Bone->Rotation() * frame.GetRotation() * engine::Axis::Forward * 4.0f;
        Core::DebugUtil::DrawRay(QuorDebugOptions::DebugCameraAnimations, at, along, color, debugTime);
    };
    draw(m_CurrentFrame, Color::Red);
    // Reads m_Sequence unchecked: OnUpdate calls this only after testing it.
    for (const auto& keyframe : m_Sequence->Keyframes()) draw(keyframe, Color::Yellow);
}

void CameraModeTrack::SetMode() {
    const Ref<SFCameras::MainCamera> camera = SFCameras::MainCamera::Get();
    if (!camera) return;
    using Source = SFCameras::MainCamera::Source;
    if (m_Mode == Source::Altar) camera->StartAltar(m_BlendDuration);
    if (m_Mode == Source::Follow) camera->StartFollowMode(m_BlendDuration);
}

bool CameraPunchTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    const auto params = Cast<UnitParams>(defaultParams);
    const CombatUnit* unit = params ? AsCombatUnit(params->GetUnit()) : nullptr;
    m_FollowCamera = unit ? unit->GetSharedComponent<FOVFollowCameraBehaviour>() : nullptr;
    return static_cast<bool>(m_FollowCamera);
}

void CameraPunchTrack::OnStart() {
    if (m_FollowCamera) m_FollowCamera->Punch()->Request(*this, m_Amount, m_BlendIn);
}

void CameraPunchTrack::OnEnd() {
    // The track itself is the key, so this finds the request that its own OnStart made and leaves
    // other tracks' punches alone.
    if (m_FollowCamera) m_FollowCamera->Punch()->Remove(*this, m_BlendOut);
}
