/*
 * Drives the battle camera once per late update towards the view that the source of the current
 * mode offers. The Start methods set the mode or queue a source with a blend time; nothing moves
 * until LateUpdate takes the queue and starts the blend. The blended target then passes through a
 * lag and a limit on the look-at point, and a shake is laid on a separate transform. The mode says
 * whose view is read, while the current source records which queued source was taken last.
 */
#include "combat/player/cameras/main_camera.h"

#include <algorithm>

#include "combat/player/cameras/altar_camara.h"
#include "combat/player/cameras/camera_tracks.h"
#include "combat/player/cameras/fov_follow_camera_behaviour.h"
#include "core/logging/debug_util.h"
#include "core/services/mono_director.h"
#include "core/time/time_scale_manager.h"
#include "engine/base/random.h"
#include "engine/gfx/camera.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "fx/quality/quality_manager.h"

using namespace SFCameras;

QUOR_ENUM(SFCameras::MainCamera::Source, None, Follow, Animation, Altar);
QUOR_ENUM(SFCameras::MainCamera::ShakeAmount, Small, Medium, Large);

QUOR_REGISTER(SFCameras::MainCamera::ShakeSettings) {
    QUOR_FIELDS(displacement, duration);
}

QUOR_REGISTER(SFCameras::MainCamera) {
    QUOR_FIELDS(m_InitialSource, m_Camera, m_OtherCameras, m_ShakeSettings, m_ShakeTransform, m_CameraLag,
                m_LookAtBounds, m_DefaultBlendSourceDuration);
}

namespace {
// Below this a length, a blend or a distance counts as none.
constexpr float kEpsilon = 1e-5f;
} // namespace

Ref<MainCamera> MainCamera::Get() {
    return s_Singleton.Lock();
}

void MainCamera::Awake() {
    s_Singleton = this;
    IWorldCamera::Install(*this);
    // Mode and source start out equal with nothing queued, so the first late update places the
    // camera without a blend.
    m_CurrentMode = m_InitialSource;
    m_CurrentSource = m_InitialSource;
    if (m_Camera) QualityManager::SetPost(*m_Camera, true);
}

void MainCamera::OnDestroy() {
    // Clears the slot only if this camera still holds it, as a later one may have replaced it in
    // Awake.
    if (s_Singleton.Lock().Get() == this) s_Singleton = nullptr;
    IWorldCamera::Uninstall(*this);
}

Ref<engine::Transform> MainCamera::GetCameraTransform() {
    return GetTransform();
}

// The camera's own present pose. It serves as the start of each blend, and as the source while the
// mode is None, which makes the camera hold still.
CameraOrientation2 MainCamera::GetCameraOrientation() {
    const float fov = m_Camera ? m_Camera->FieldOfView : 60.0f;
    return CameraOrientation2::FromWorldValues(GetTransform()->Position(), GetTransform()->Forward(), fov);
}

void MainCamera::ShakeCamera(ShakeAmount shake) {
    const Ref<MainCamera> camera = Get();
    if (!camera) return;
    const auto index = static_cast<size_t>(shake);
    if (index >= camera->m_ShakeSettings.size()) {
        // The scene's table has no row for this size; shaking by another row's would only mislead.
        Core::DebugUtil::Error("MainCamera.ShakeCamera() ", camera->GetSceneObject()->Name(),
                               ".m_ShakeSettings has no row for ", EnumName(shake));
        return;
    }
    // A new shake replaces a running one outright; the two don't add up.
    camera->m_ShakeIndex = static_cast<int>(index);
    camera->m_ShakeTimer = camera->m_ShakeSettings[index].duration;
}

void MainCamera::StartHoldPosition() {
    // With mode None the camera is its own source. The zero duration ends a running blend at the
    // next late update, and clearing the queue drops a source not yet taken. `m_CurrentSource`
    // keeps its value.
    m_CurrentMode = Source::None;
    m_SourceBlendDuration = 0;
    m_QueuedSource = Source::None;
}

void MainCamera::BlendToSource(Source source, float blendDuration) {
    // A second call before the next late update replaces the first. Queueing None starts no blend,
    // because None marks an empty queue.
    m_QueuedSource = source;
    m_SourceBlendDuration = blendDuration;
}

void MainCamera::Queue(Source source, float blendDuration) {
    // With a default of 1, a duration of -1 becomes 1, while 0 stays 0 and cuts straight to the
    // source.
    BlendToSource(source, blendDuration <= -kEpsilon ? m_DefaultBlendSourceDuration : blendDuration);
}

void MainCamera::StartFollowMode(float blendDuration) {
    m_CurrentMode = Source::Follow;
    Queue(Source::Follow, blendDuration);
}

void MainCamera::StartAltar(float blendDuration) {
    m_CurrentMode = Source::Altar;
    Queue(Source::Altar, blendDuration);
}

void MainCamera::StartAnimation(const Ref<CameraAnimationTrack>& track) {
    // `m_CurrentMode` is left alone here, and it is what EndAnimation queues afterwards.
    m_AnimationSource = track;
    BlendToSource(Source::Animation, track ? track->GetBlendInDuration() : 0.0f);
}

void MainCamera::EndAnimation() {
    // LateUpdate sets the current source, so a call made before it has taken the queued animation
    // ends here too.
    if (m_CurrentSource != Source::Animation) {
        Core::DebugUtil::Error("MainCamera.EndAnimation() Current source is not animation.");
        return;
    }
    // The blend-out time has to be read before the next line lets go of the track.
    const float blendOut = m_AnimationSource ? m_AnimationSource->GetBlendOutDuration() : 0.0f;
    m_AnimationSource = nullptr;
    BlendToSource(m_CurrentMode, blendOut);
}

Ref<ICameraSource> MainCamera::SourceOf(Source source) {
    switch (source) {
        case Source::Follow: return FOVFollowCameraBehaviour::Get();
        case Source::Animation: return m_AnimationSource;
        case Source::Altar: {
            Ref<AltarCamara> altar;
            return MonoDirector::TryGet(altar) ? altar : nullptr;
        }
        // Following itself is how the camera holds its position; the other cases may give null
        // when their source doesn't exist.
        case Source::None: return Ref<ICameraSource>(this);
    }
    return nullptr;
}

void MainCamera::LateUpdate() {
    const Ref<ICameraSource> source = SourceOf(m_CurrentMode);
    // Without a source the whole update is skipped, so a queued source stays queued and a shake's
    // timer stands still.
    if (!source) return;
    // Runs in every mode that has a source, and before the orientation is read below, so the
    // follow view is current when it is used.
    if (const Ref<FOVFollowCameraBehaviour> follow = FOVFollowCameraBehaviour::Get()) follow->UpdateTarget(*this);
    if (m_QueuedSource != Source::None) {
        m_SourceBlending = true;
        m_SourceBlendTimer = 0;
        m_CurrentSource = std::exchange(m_QueuedSource, Source::None);
        // Starting from where the camera is now lets a new blend interrupt a running one without a
        // jump.
        m_FromOrientation = GetCameraOrientation();
    }
    const CameraOrientation2 target = BlendedTarget(source->GetCameraOrientation());
    const Ref<engine::Transform> root = source->GetCameraTransform();
    // There is no earlier pose to lag behind yet, so the first target is taken as it is.
    if (!m_Initialized) {
        GetTransform()->SetPositionAndRotation(target.m_TargetLocation, target.TargetRotation());
        m_Initialized = true;
        return;
    }
    ApplyLaggyOrientation(target, root);
    ApplyCameraShake();
}

CameraOrientation2 MainCamera::BlendedTarget(CameraOrientation2 target) {
    if (!m_SourceBlending) return target;
    m_SourceBlendTimer += engine::Time::DeltaTime();
    // A blend of no length ends at once; dividing by it would give a camera of NaNs in a paused frame.
    if (m_SourceBlendDuration <= kEpsilon || m_SourceBlendTimer > m_SourceBlendDuration) {
        m_SourceBlending = false;
        return target;
    }
    // The start stays fixed while the target may go on moving. Half a second into a blend of 2
    // seconds the share is 0.25.
    return CameraOrientation2::Lerp(m_FromOrientation, target, m_SourceBlendTimer / m_SourceBlendDuration);
}

void MainCamera::ApplyLaggyOrientation(const CameraOrientation2& target, const Ref<engine::Transform>& root) {
    const Ref<engine::Transform> self = GetTransform();
    // The share of the old offset that survives each late update: 0 snaps to the target and 1
    // never moves. At 0.25 an offset of 4 shrinks to 1, then to 0.25.
    const float k = std::clamp(m_CameraLag, 0.0f, 1.0f);
    const Vector3 forward = target.TargetRotation() * engine::Axis::Forward;
    const Vector3 location = target.m_TargetLocation;
    // With no root, a point one unit ahead still gives a direction to look in.
    const Vector3 rootPosition = root ? root->Position() : location + forward;

    const Vector3 position = location + (self->Position() - location) * k;
    self->SetPosition(position);
    // The root projected onto the target's line of sight, so the look-at point lies on the view's
    // axis even when the root is off to one side.
    const Vector3 targetLookAt = location + forward * engine::Dot(forward, rootPosition - location);
    const Vector3 lagged = forward + (self->Forward() - forward) * k;
    Vector3 lookAt = position + lagged * engine::Dot(lagged, rootPosition - position);
    const Vector3 stray = lookAt - targetLookAt;
    // With a bound of 1, a look-at point 3 units astray is pulled back to 1 unit in the same
    // direction.
    if (engine::Magnitude(stray) > m_LookAtBounds) lookAt = targetLookAt + engine::Normalized(stray) * m_LookAtBounds;
    const Vector3 view = lookAt - position;
    // While the camera holds its position its root is itself, both look-at points fall on the
    // camera and `view` is zero. Skipping that case keeps the present rotation.
    if (engine::Dot(view, view) >= 1e-4f) self->SetRotation(engine::LookRotation(engine::Normalized(view)));

    if (m_Camera) m_Camera->FieldOfView = target.m_OrthoSize;
    for (const Ref<engine::Camera>& other : m_OtherCameras) {
        if (other) other->FieldOfView = target.m_OrthoSize;
    }
}

void MainCamera::ApplyCameraShake() {
    // A negative timer means no shake.
    if (!m_ShakeTransform || m_ShakeTimer < 0) return;
    // Counted in real time, so slowing the game doesn't stretch the shake.
    m_ShakeTimer -= Core::TimeScaleManager::GetRealDeltaTime();
    if (m_ShakeTimer < 0) {
        // Puts the transform back to rest, or the last random offset would remain.
        m_ShakeTransform->SetLocalPosition(Vector3{0.0f});
        m_ShakeTransform->SetLocalRotation(engine::Euler(0, 0, 0));
        return;
    }
    const ShakeSettings& shake = m_ShakeSettings.at(static_cast<size_t>(m_ShakeIndex));
    // Falls from 1 to 0 over the shake. Halfway through, a displacement of 0.5 allows at most
    // 0.25. A duration of zero gives 0 instead of a division by zero.
    const float fade = shake.duration > kEpsilon ? std::clamp(m_ShakeTimer / shake.duration, 0.0f, 1.0f) : 0.0f;
    m_ShakeTransform->SetLocalPosition(engine::Random::InsideUnitSphere() * shake.displacement * fade);
}
