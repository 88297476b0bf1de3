#pragma once

#include "act/graph/act_track.h"
#include "combat/act/unit_params.h"
#include "combat/player/cameras/camera_animation_sequence.h"
#include "combat/player/cameras/camera_orientation.h"
#include "combat/player/cameras/main_camera.h"

class FOVFollowCameraBehaviour;

/// Plays a keyframed camera move relative to a bone of its unit, and tells the main camera when it starts and ends.
/// As a camera source it reports the present frame in world space.
class CameraAnimationTrack : public ParamsTrack<UnitParams>, public SFCameras::ICameraSource {
    QUOR_TYPE(CameraAnimationTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }

    float GetAnimationDuration() const;
    const CameraAnimationSequence::CameraAnimationKeyframe& GetCurrentFrame() const { return m_CurrentFrame; }
    float GetBlendInDuration() const { return m_BlendInDuration; }
    float GetBlendOutDuration() const { return m_BlendOutDuration; }

    Ref<engine::Transform> GetCameraTransform() override { return m_Bone; }
    SFCameras::CameraOrientation2 GetCameraOrientation() override;

    Ref<CameraAnimationSequence> m_Sequence;
    /// Off: the move stays where the bone was when the track started.
    bool m_FollowUnit = true;
    float m_Speed = 1;
    float m_BlendInDuration = 0.25f;
    float m_BlendOutDuration = 0.25f;
    /// Only for the main player, or for a mob's move on the main player.
    bool m_FromMainPlayerOnly = true;
    float debugTime = 0.5f;

private:
    bool TryStart(const Ref<ActParams>& params) override;
    void OnStart() override;
    bool OnUpdate(float time) override;
    void OnEnd() override;
    void OnInterrupted() override { OnEnd(); }
    void DrawFrames() const;

    bool m_Initialized = false;
    Ref<engine::Transform> m_Bone;
    Ref<engine::SceneObject> m_Locator;
    CameraAnimationSequence::CameraAnimationKeyframe m_CurrentFrame;
    Ref<SFCameras::MainCamera> m_MainCamera;
};

/// Switches the main camera between the follow and the altar view.
class CameraModeTrack : public ActTrack {
    QUOR_TYPE(CameraModeTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    EndEventType GetEndEventType() const override { return EndEventType::NoEndEvent; }
    /// Only `Follow` and `Altar` change anything.
    void SetMode();

    SFCameras::MainCamera::Source m_Mode = SFCameras::MainCamera::Source::Follow;
    float m_BlendDuration = 1;

private:
    void OnStart() override { SetMode(); }
    void OnCancelled() override { SetMode(); }
};

/// Pushes its unit's follow camera forward while it runs. Each track is its own punch, so tracks do not add up.
class CameraPunchTrack : public ParamsTrack<UnitParams> {
    QUOR_TYPE(CameraPunchTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }

    float m_Amount = 0.5f;
    float m_BlendIn = 0.1f;
    float m_BlendOut = 0.1f;

private:
    bool ForceSlave() const override { return true; }
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnStart() override;
    void OnEnd() override;
    void OnInterrupted() override { OnEnd(); }

    Ref<FOVFollowCameraBehaviour> m_FollowCamera;
};

/// Starts a screen shake.
class CameraShakeTrack : public ParamsTrack<UnitParams> {
    QUOR_TYPE(CameraShakeTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE | ActContext::HIT_FX_TREE; }
    EndEventType GetEndEventType() const override { return EndEventType::NoEndEvent; }

    SFCameras::MainCamera::ShakeAmount m_Shake = SFCameras::MainCamera::ShakeAmount::Small;

private:
    bool ForceSlave() const override { return true; }
    void OnStart() override { SFCameras::MainCamera::ShakeCamera(m_Shake); }
};
