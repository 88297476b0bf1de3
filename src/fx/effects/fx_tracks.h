#pragma once

#include <string>
#include <vector>

#include "combat/enemies/ai_tree_behaviour.h"
#include "combat/player/cameras/main_camera.h"
#include "fx/animation/animator_track.h"
#include "fx/effects/fx_manager.h"

class BaseLocator;
class BaseUnitLambda;
class HitBox;
class LocatorTransform;
class ShaderAnimationBehaviour;
class SORimColorStacking;

namespace engine {
class Light;
class Material;
} // namespace engine

/// Spawns a pooled effect at a locator of its unit, sized to the unit or to a hit box: once, for as long as the track
/// runs, or again and again over its length.
class FXTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(FXTrack);

public:
    enum class PlayType { Once, ManageLifeTime, Repeat };

    /// The length is cut into `m_Total` parts, with a spawn at the start, at each cut and at the end.
    struct SFXRepeat {
        int32_t m_Total = 2;
        int32_t m_Count = 0;
    };

    static int GetContextMask() { return ActContext::ANIM_TREE | ActContext::HIT_FX_TREE | ActContext::STATUS_FX_TREE; }

    EndEventType GetEndEventType() const override;
    void _EditorAddSubTimes(std::vector<float>& times) const override;
    Color _EditorGetColor() const override { return TrackColors::FX; }

    const Ref<Core::FXInstance>& Instance() const { return m_Instance; }

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnStart() override;
    void OnCancelled() override;
    bool OnUpdate(float time) override;
    void OnEnd() override;
    void OnInterrupted() override;
    /// The unit that the effect is for.
    virtual Ref<CombatUnit> GetTarget() const { return m_Unit; }

private:
    void SpawnFX();
    void ScaleFX(CombatUnit& unit);
    void Destroy();

    PlayType m_PlayType = PlayType::Once;
    Ref<engine::SceneObject> m_Prefab;
    Ref<BaseLocator> m_Locator;
    bool m_Attached = true;
    bool m_IgnoreLocatorScale = false;
    bool m_UpdateScaleOnUpdate = false;
    float m_DelayDestroy = 0;
    bool m_KillInsteadOfStop = false;
    Ref<HitBox> m_HitBoxForScale;
    SFXRepeat m_Repeat;
    Ref<LocatorTransform> m_LocatorTransform;
    Ref<Core::FXInstance> m_Instance;
    Vector3 m_InstanceInitalScale{0};
};

/// An effect track that puts its effect on another unit, such as the target of an attack.
class FXUnitTrack : public FXTrack {
    QUOR_TYPE(FXUnitTrack);

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    Ref<CombatUnit> GetTarget() const override;

private:
    Ref<BaseUnitLambda> m_TargetUnit;
};

/// Shows a status rim on its unit while it runs.
class FXRimTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(FXRimTrack);

public:
    enum class State { None, On, Off };

    static int GetContextMask() { return ActContext::ANIM_TREE | ActContext::STATUS_FX_TREE; }
    Color _EditorGetColor() const override { return TrackColors::FX; }

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnStart() override;
    void OnEnd() override;
    void OnInterrupted() override;

private:
    void StopHighlight();

    Ref<SORimColorStacking> m_StatusRim;
    Ref<ShaderAnimationBehaviour> m_ShaderAnim;
};

/// Dresses every renderer of its unit in one material while it runs.
class MaterialSwapTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(MaterialSwapTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    Color _EditorGetColor() const override { return TrackColors::FX; }

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnStart() override;
    void OnEnd() override;
    void OnInterrupted() override;

private:
    void Restore();

    Ref<engine::Material> m_SwappedMaterial;
    std::vector<std::vector<Ref<engine::Material>>> m_OriginalMaterials;
};

/// Lets the scene's lights reach only unit models while an ultimate plays, and gives each its own layers back after.
class UltimateLightingTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(UltimateLightingTrack);

public:
    EndEventType GetEndEventType() const override { return EndEventType::EndTime; }
    Color _EditorGetColor() const override { return TrackColors::FX; }

protected:
    void OnStart() override;
    void OnEnd() override { Restore(); }
    void OnInterrupted() override { Restore(); }
    bool ForceSlave() const override { return true; }

private:
    void Restore();

    /// The lights that were changed, each with the mask it had.
    std::vector<std::pair<Ref<engine::Light>, int32_t>> m_Lights;
};

/// Spawns a pooled effect at a locator of the object that a model-view tree runs on.
class FXModelViewTrack : public GOTrack {
    QUOR_TYPE(FXModelViewTrack);

public:
    static int GetContextMask() { return ActContext::MODEL_VIEW_TREE; }
    EndEventType GetEndEventType() const override {
        return m_ManageLifetime ? EndEventType::EndTime : EndEventType::NoEndEvent;
    }
    Color _EditorGetColor() const override { return TrackColors::FX; }

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnStart() override;
    void OnCancelled() override;
    void OnEnd() override { End(); }
    void OnInterrupted() override { End(); }

private:
    void End();

    Ref<engine::SceneObject> m_Prefab;
    Ref<BaseLocator> m_Locator;
    bool m_Attached = true;
    bool m_ManageLifetime = false;
    float m_DelayDestroy = 0;
    bool m_KillInsteadOfStop = false;
    Ref<LocatorTransform> m_LocatorTransform;
    Ref<Core::FXInstance> m_Instance;
};

namespace SM {

/// Spawns a pooled effect at a joint while an animator state plays.
class SpawnTrack : public AnimatorTrack {
    QUOR_TYPE(SpawnTrack);

public:
    bool HasEndEvent() const override { return m_ManageLifetime; }
    engine::Color _EditorGetColor() const override { return {0.8f, 0.2f, 0.8f, 1}; }
    const Ref<Core::FXInstance>& Instance() const { return m_Instance; }

private:
    void OnInit() override;
    void OnStart() override;
    void OnEnd() override { End(); }
    void OnInterrupted() override { End(); }
    void End();

    std::string m_JointName;
    Ref<engine::SceneObject> m_Prefab;
    bool m_Attached = true;
    bool m_ManageLifetime = false;
    float m_DelayDestroy = 0;
    /// Carried in the data; the spawn does not scale.
    FXScaleSource m_ScaleSource = FXScaleSource::None;
    Ref<engine::Transform> m_Locator;
    Ref<Core::FXInstance> m_Instance;
};

/// Destroys an object of the animated hierarchy outright at its start, or when the state is left before it.
class DestroyTrack : public AnimatorTrack {
    QUOR_TYPE(DestroyTrack);

public:
    enum class Target { This, Parent, Top, JointInChildren };

    bool HasEndEvent() const override { return false; }
    engine::Color _EditorGetColor() const override { return {1, 0, 0, 1}; }

private:
    void OnStart() override { DestroyTarget(); }
    void OnCancelled() override { DestroyTarget(); }
    void DestroyTarget();

    Target m_Search = Target::This;
    std::string m_JointName;
};

/// Shows or hides the renderers, particles and trails of a joint at the start and at the end.
class VisibilityTrack : public AnimatorTrack {
    QUOR_TYPE(VisibilityTrack);

public:
    enum class VisibilityState { None, Visible, Invisible };

    bool HasEndEvent() const override { return m_EndState != VisibilityState::None; }
    engine::Color _EditorGetColor() const override { return {0.2f, 0.2f, 0.6f, 1}; }

private:
    void OnInit() override { Locator(); }
    void OnStart() override { Apply(m_StartState); }
    void OnEnd() override { Apply(m_EndState); }
    void OnInterrupted() override { Apply(m_EndState); }
    const Ref<engine::Transform>& Locator();
    void Apply(VisibilityState state);

    VisibilityState m_StartState = VisibilityState::Invisible;
    VisibilityState m_EndState = VisibilityState::Visible;
    std::string m_JointName;
    bool m_Recursive = true;
    Ref<engine::Transform> m_Locator;
    bool m_Resolved = false;
};

/// Shakes the battle camera at its start.
class CameraShakeTrack : public AnimatorTrack {
    QUOR_TYPE(CameraShakeTrack);

public:
    bool HasEndEvent() const override { return false; }
    engine::Color _EditorGetColor() const override { return {0.8f, 0.2f, 0.8f, 1}; }

private:
    void OnStart() override { SFCameras::MainCamera::ShakeCamera(m_Shake); }

    SFCameras::MainCamera::ShakeAmount m_Shake = SFCameras::MainCamera::ShakeAmount::Small;
};

} // namespace SM
