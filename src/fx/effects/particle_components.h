#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/pools/pool_behaviour.h"
#include "engine/base/curve.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"

namespace engine {
class Camera;
class Material;
class ParticleSystem;
class ParticleSystemRenderer;
class SkinnedMeshRenderer;
class TrailRenderer;
} // namespace engine

/// A pool behaviour that tunes the particles of an effect; none of them keeps its effect alive.
class ParticlePoolBehaviour : public engine::Behaviour, public IPoolBehaviour {
public:
    PoolOrder ExecutionOrder() const override { return PoolOrder::Second; }
};

/// Writes one axis of a reference's scale into the "_Scale" of its particles' material, so that a stretched effect
/// keeps its texture in proportion.
class ApplyScaleToParticle : public ParticlePoolBehaviour {
    QUOR_TYPE(ApplyScaleToParticle);

public:
    enum class ScaleAxis { X, Y, Z };
    enum class UvAxis { U, V };

    void OnInitialize() override;
    void OnPlay(const Ref<Object>& owner) override;
    void ApplyScale();

private:
    void Update() override;

    ScaleAxis m_ScaleAxis = ScaleAxis::Z;
    UvAxis m_UVAxis = UvAxis::V;
    Ref<engine::Transform> m_ScaleReference;
    Ref<engine::ParticleSystemRenderer> m_ParticleSystem;
    Vector3 m_Scale{1};
    bool m_Continuous = true;
};

/// Makes an effect authored to last a second last `m_EffectDuration` seconds.
class ApplySimulationSpeed : public ParticlePoolBehaviour {
    QUOR_TYPE(ApplySimulationSpeed);

public:
    void OnInitialize() override;
    void OnPlay(const Ref<Object>& owner) override { ApplySpeed(); }
    void ApplySpeed();

private:
    float m_EffectDuration = 1;
    Ref<engine::ParticleSystem> m_ParticleSystem;
};

/// Keeps an effect's up axis on the world's.
class PlayParticleFaceUp : public ParticlePoolBehaviour {
    QUOR_TYPE(PlayParticleFaceUp);

public:
    void OnPlay(const Ref<Object>& owner) override;
    void OnStop(bool kill) override { keepUpdating = false; }

private:
    void LateUpdate() override;
    void FaceUp();

    bool updateEveryFrame = false;
    bool m_ForceUpdate = false;
    bool keepUpdating = false;
};

/// Keeps an effect on the floor under its object, or under its parent.
class PlayParticleOnFloor : public ParticlePoolBehaviour {
    QUOR_TYPE(PlayParticleOnFloor);

public:
    void OnPlay(const Ref<Object>& owner) override;
    void OnStop(bool kill) override { keepUpdating = false; }

private:
    void LateUpdate() override;
    void PlaceOnFloor();

    bool updateEveryFrame = false;
    bool m_ForceUpdate = false;
    bool keepUpdating = false;
    bool useParentTransform = false;
    /// The world height of the floor.
    float m_PositionBias = 0;
};

/// Spreads the rest of an effect over the time that its trap or mine has left, so that both end together.
class FXTimeFromSource : public ParticlePoolBehaviour {
    QUOR_TYPE(FXTimeFromSource);

public:
    enum class Source { None, TrapLifetime, TrapDeployTime };

    void OnInitialize() override;
    void OnPlay(const Ref<Object>& owner) override;
    /// The simulation time that a frame adds: the rest of the effect's `duration` over the `remaining` seconds.
    static float Step(float duration, float buffer, float remaining, float deltaTime);

private:
    void Update() override;

    Source m_Source = Source::None;
    Ref<engine::ParticleSystem> m_ParticleSys;
    Ref<Object> m_Owner;
    float m_Buffer = 0;
};

/// Scrolls the texture of a trail by the distance that its object travels, so that the trail seems to lie still.
class FXWorldSpaceTrail : public engine::Behaviour {
    QUOR_TYPE(FXWorldSpaceTrail);

public:
    static constexpr std::array<std::string_view, 2> OFFSET_PROPERTY_IDS{"_MainTex_ST", "_NoiseTex_ST"};
    static constexpr std::array<std::string_view, 2> DISTANCE_PROPERTY_IDS{"_Distance0", "_Distance1"};

private:
    void Awake() override;
    void LateUpdate() override;

    std::array<float, 2> m_Offsets{};
    Vector3 m_LastPosition{0};
    Ref<engine::TrailRenderer> m_Trail;
    bool m_HasProperties = true;
};

/// Coats a hero's arms, body and throne in gold by animating float properties of their materials.
class GildedGoldEffect : public engine::Behaviour {
    QUOR_TYPE(GildedGoldEffect);

public:
    void PlayShowAnimBody();
    void PlayShowAnimLeft();
    void PlayFadeAnimLeft();
    void PlayShowAnimRight();
    void PlayFadeAnimRight();
    void PlayShowAnimBoth();
    void PlayFadeAnimBoth();

    bool LeftIsGold() const { return m_LeftIsGold; }
    bool RightIsGold() const { return m_RightIsGold; }

private:
    void OnEnable() override;
    void OnDisable() override;
    Routine Animate(Ref<engine::SkinnedMeshRenderer> renderer, std::vector<engine::Curve> curves, float duration);
    void Show(bool left);
    void Fade(bool left);

    std::vector<std::string> m_PropertyName;
    std::vector<engine::Curve> m_ValueCurvesShow;
    float m_AnimationDurationShow = 1;
    float m_AnimationDurationSlow = 3;
    std::vector<engine::Curve> m_ValueCurvesFade;
    float m_AnimationDurationFade = 1;
    Ref<engine::SkinnedMeshRenderer> m_SkinnedRendererLeft;
    Ref<engine::SkinnedMeshRenderer> m_SkinnedRendererRight;
    Ref<engine::SkinnedMeshRenderer> m_SkinnedRendererBody;
    Ref<engine::SkinnedMeshRenderer> m_SkinnedRendererThrone;
    int32_t m_MaterialElementIndex = 0;
    bool m_Loop = false;
    bool m_IsSharedMaterial = false;
    bool m_UseUnscaledTime = false;

    RoutineHandle routineShowLeft;
    RoutineHandle routineHideLeft;
    RoutineHandle routineShowRight;
    RoutineHandle routineHideRight;
    RoutineHandle routineKill;
    RoutineHandle routineKillThrone;
    bool isSet = false;
    bool m_LeftIsGold = false;
    bool m_RightIsGold = false;
};

/// Switches the idle, attack and area effects of a tesla tower.
class TeslaFxControl : public engine::Behaviour {
    QUOR_TYPE(TeslaFxControl);

public:
    void PlayIdle();
    void StopIdle();
    void PlayAttack();
    void StopAttack();
    void PlayAoE();
    void StopAoE();

private:
    Ref<engine::ParticleSystem> m_IdleFx;
    Ref<engine::ParticleSystem> m_AttackFx;
    Ref<engine::ParticleSystem> m_AoEFx;
};

/// Switches the radius, crystal and bloop effects of an event object.
class EventFxControl : public engine::Behaviour {
    QUOR_TYPE(EventFxControl);

public:
    void PlayParticle();
    void StopParticle();
    void PlayBloopFX();

private:
    Ref<engine::ParticleSystem> m_RadiusFx;
    Ref<engine::ParticleSystem> m_CrystalFx;
    Ref<engine::ParticleSystem> m_BloopFx;
};

/// Feeds a lava material with where the camera is and how much it sees.
class LavaController : public engine::Behaviour {
    QUOR_TYPE(LavaController);

private:
    void Update() override;

    Ref<engine::Material> lavaMaterial;
    Ref<engine::Camera> cam;
};
