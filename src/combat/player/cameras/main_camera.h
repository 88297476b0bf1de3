#pragma once

#include <vector>

#include "combat/player/cameras/camera_orientation.h"
#include "core/util/scene/world_camera.h"
#include "engine/scene/behaviour.h"

class CameraAnimationTrack;

namespace engine {
class Camera;
}

namespace SFCameras {

/// The one battle camera. In each late update it takes the view of the source of its mode, blends into it when the
/// source changes, follows it with a lag, keeps its look-at point near the source's, and shakes on request.
class MainCamera : public engine::Behaviour, public ICameraSource, public IWorldCamera {
    QUOR_TYPE(MainCamera);

public:
    enum class Source { None = 0, Follow = 1, Animation = 2, Altar = 3 };
    enum class ShakeAmount { Small = 0, Medium = 1, Large = 2 };
    struct ShakeSettings {
        /// World units.
        float displacement = 0;
        /// Seconds of real time.
        float duration = 0;
    };

    /// Empty while no main camera lives.
    static Ref<MainCamera> Get();
    const Ref<engine::Camera>& GetCamera() const { return m_Camera; }
    Ref<engine::Camera> WorldCamera() const override { return m_Camera; }

    Ref<engine::Transform> GetCameraTransform() override;
    CameraOrientation2 GetCameraOrientation() override;

    /// A size outside the scene's table is logged and ignored.
    static void ShakeCamera(ShakeAmount shake);

    void StartHoldPosition();
    /// Queues the source; the mode stays.
    void BlendToSource(Source source, float blendDuration);
    /// A negative duration takes the default one.
    void StartFollowMode(float blendDuration);
    void StartAltar(float blendDuration);
    void StartAnimation(const Ref<CameraAnimationTrack>& track);
    void EndAnimation();

    Source CurrentMode() const { return m_CurrentMode; }
    Source CurrentSource() const { return m_CurrentSource; }
    bool IsBlending() const { return m_SourceBlending; }
    bool IsShaking() const { return m_ShakeTimer >= 0; }

private:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    Ref<ICameraSource> SourceOf(Source source);
    CameraOrientation2 BlendedTarget(CameraOrientation2 target);
    void ApplyLaggyOrientation(const CameraOrientation2& target, const Ref<engine::Transform>& root);
    void ApplyCameraShake();
    void Queue(Source source, float blendDuration);

    static inline Weak<MainCamera> s_Singleton;

    Source m_InitialSource = Source::Follow;
    Ref<engine::Camera> m_Camera;
    std::vector<Ref<engine::Camera>> m_OtherCameras;
    std::vector<ShakeSettings> m_ShakeSettings;
    Ref<engine::Transform> m_ShakeTransform;
    float m_CameraLag = 0.25f;
    float m_LookAtBounds = 1;
    float m_DefaultBlendSourceDuration = 1;

    bool m_Initialized = false;
    int m_ShakeIndex = 0;
    float m_ShakeTimer = -1;
    Source m_CurrentMode = Source::None;
    bool m_SourceBlending = false;
    float m_SourceBlendDuration = 1;
    float m_SourceBlendTimer = 0;
    Source m_CurrentSource = Source::None;
    Source m_QueuedSource = Source::None;
    CameraOrientation2 m_FromOrientation;
    Ref<CameraAnimationTrack> m_AnimationSource;
};

} // namespace SFCameras
