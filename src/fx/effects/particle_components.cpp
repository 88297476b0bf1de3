/*
 * Small behaviours that adjust particles, trails and materials while an effect runs. Those that
 * need a particle component fetch it once in OnInitialize and skip their work if it is absent.
 * OnPlay sets the starting state, and Update or LateUpdate carries on from it where an effect has
 * to follow something that moves or counts down. GildedGoldEffect works through coroutines
 * instead, with one flag per arm deciding whether a request starts anything. The tesla and event
 * controls only forward calls to particle systems, through two helpers that accept an empty slot.
 */
#include "fx/effects/particle_components.h"

#include "act/hosts/act_method_track.h"
#include "combat/processes/process_kinds.h"
#include "core/logging/debug_util.h"
#include "core/time/time_scale_manager.h"
#include "core/util/util.h"
#include "engine/base/random.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/particle_system_renderer.h"
#include "engine/fx/trail_renderer.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/material.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "rooms/traps/trap.h"

using Core::Util::EPSILON;

QUOR_ENUM(ApplyScaleToParticle::ScaleAxis, X, Y, Z);
QUOR_ENUM(ApplyScaleToParticle::UvAxis, U, V);
// m_ParticleSystem and m_Scale are not listed because they are filled at run time, by OnInitialize
// and from the reference's scale.
QUOR_REGISTER(ApplyScaleToParticle) {
    QUOR_FIELDS(m_ScaleAxis, m_UVAxis, m_ScaleReference, m_Continuous);
}
QUOR_REGISTER(ApplySimulationSpeed) {
    QUOR_FIELDS(m_EffectDuration);
}
QUOR_REGISTER(PlayParticleFaceUp) {
    QUOR_FIELDS(updateEveryFrame, m_ForceUpdate);
}
QUOR_REGISTER(PlayParticleOnFloor) {
    QUOR_FIELDS(updateEveryFrame, m_ForceUpdate, useParentTransform, m_PositionBias);
}
QUOR_ENUM(FXTimeFromSource::Source, None, TrapLifetime, TrapDeployTime);
QUOR_REGISTER(FXTimeFromSource) {
    QUOR_FIELDS(m_Source);
}
QUOR_REGISTER(FXWorldSpaceTrail) {}
QUOR_REGISTER(GildedGoldEffect) {
    QUOR_FIELDS(m_PropertyName, m_ValueCurvesShow, m_AnimationDurationShow, m_AnimationDurationSlow, m_ValueCurvesFade,
                m_AnimationDurationFade, m_SkinnedRendererLeft, m_SkinnedRendererRight, m_SkinnedRendererBody,
                m_SkinnedRendererThrone, m_MaterialElementIndex, m_Loop, m_IsSharedMaterial, m_UseUnscaledTime);
    type.Mark(ActMethodProviderAttribute{"Gilded Gold Effect"});
    QUOR_METHOD(PlayShowAnimBody).Mark(ActMethodAttribute{"Show Body"});
    QUOR_METHOD(PlayShowAnimLeft).Mark(ActMethodAttribute{"Show Left"});
    QUOR_METHOD(PlayFadeAnimLeft).Mark(ActMethodAttribute{"Fade Left"});
    QUOR_METHOD(PlayShowAnimRight).Mark(ActMethodAttribute{"Show Right"});
    QUOR_METHOD(PlayFadeAnimRight).Mark(ActMethodAttribute{"Fade Right"});
    QUOR_METHOD(PlayShowAnimBoth).Mark(ActMethodAttribute{"Show Both"});
    QUOR_METHOD(PlayFadeAnimBoth).Mark(ActMethodAttribute{"Fade Both"});
}
QUOR_REGISTER(TeslaFxControl) {
    QUOR_FIELDS(m_IdleFx, m_AttackFx, m_AoEFx);
}
QUOR_REGISTER(EventFxControl) {
    QUOR_FIELDS(m_RadiusFx, m_CrystalFx, m_BloopFx);
}
QUOR_REGISTER(LavaController) {
    QUOR_FIELDS(lavaMaterial, cam);
}

void ApplyScaleToParticle::OnInitialize() {
    m_ParticleSystem = GetComponent<engine::ParticleSystemRenderer>();
}

// Without a reference m_Scale keeps its initial 1, so the material gets a neutral scale.
void ApplyScaleToParticle::OnPlay(const Ref<Object>&) {
    if (m_ScaleReference) m_Scale = m_ScaleReference->LocalScale();
    ApplyScale();
}

// Follows a reference whose scale changes during the effect. With m_Continuous off, the scale
// taken by OnPlay stands until the next play.
void ApplyScaleToParticle::Update() {
    if (!m_Continuous || !m_ScaleReference) return;
    m_Scale = m_ScaleReference->LocalScale();
    if (m_ParticleSystem) ApplyScale();
}

void ApplyScaleToParticle::ApplyScale() {
    if (!m_ParticleSystem) return;
    // The enum value is the vector index, so ScaleAxis must keep the order X, Y, Z. With the
    // default axes Z and V, a reference scaled (1, 1, 4) gives s = 4 and a "_Scale" of (1, 4, 1,
    // 0).
    const float s = m_Scale[static_cast<int>(m_ScaleAxis)];
    switch (m_UVAxis) {
        case UvAxis::U: m_ParticleSystem->GetMaterial()->SetVector("_Scale", {s, 1, 1, 0}); break;
        case UvAxis::V: m_ParticleSystem->GetMaterial()->SetVector("_Scale", {1, s, 1, 0}); break;
    }
}

void ApplySimulationSpeed::OnInitialize() {
    m_ParticleSystem = GetComponent<engine::ParticleSystem>();
}

void ApplySimulationSpeed::ApplySpeed() {
    // The effect is authored to last one second, so the speed is the inverse of the wanted length:
    // a duration of 4 gives 0.25. m_EffectDuration must not be zero.
    if (m_ParticleSystem) m_ParticleSystem->SimulationSpeed = 1 / m_EffectDuration;
}

void PlayParticleFaceUp::OnPlay(const Ref<Object>&) {
    FaceUp();
    // Copied into a separate flag so that OnStop can end the updates without losing the configured
    // choice. m_ForceUpdate bypasses this flag and works before a play and after a stop too.
    keepUpdating = updateEveryFrame;
}

void PlayParticleFaceUp::LateUpdate() {
    if (keepUpdating || m_ForceUpdate) FaceUp();
}

void PlayParticleFaceUp::FaceUp() {
    const Ref<engine::Transform>& transform = GetTransform();
    // The correction is multiplied on the left, so it turns in world space on top of the present
    // rotation. It tilts the up axis onto the world's instead of resetting the rotation, and an
    // upright object gets no further turn.
    transform->SetRotation(engine::FromToRotation(transform->Up(), engine::Axis::Up) * transform->Rotation());
}

void PlayParticleOnFloor::OnPlay(const Ref<Object>&) {
    PlaceOnFloor();
    keepUpdating = updateEveryFrame;
}

void PlayParticleOnFloor::LateUpdate() {
    if (keepUpdating || m_ForceUpdate) PlaceOnFloor();
}

// Takes x and z from the reference but sets the height outright. With a parent at (3, 2, 5) and a
// bias of 0.1, the effect lands at (3, 0.1, 5). If useParentTransform is set but there is no
// parent, the object's own position serves.
void PlayParticleOnFloor::PlaceOnFloor() {
    const Ref<engine::Transform>& own = GetTransform();
    const Ref<engine::Transform>& reference = useParentTransform && own->Parent() ? own->Parent() : own;
    const Vector3 at = reference->Position();
    own->SetPosition({at.x, m_PositionBias, at.z});
}

void FXTimeFromSource::OnInitialize() {
    m_ParticleSys = GetComponent<engine::ParticleSystem>();
}

void FXTimeFromSource::OnPlay(const Ref<Object>& owner) {
    m_Owner = owner;
    if (m_ParticleSys) m_ParticleSys->Play();
    // The buffer counts the simulation time already spent, so a reused effect has to start from
    // zero or it would run too slowly.
    m_Buffer = 0;
}

// With a duration of 5, a buffer of 2 and 6 seconds remaining, the effect runs at half speed: a
// frame of 0.02 adds 0.01. The rate is worked out anew each frame, so it adapts if the remaining
// time changes. At or below EPSILON the result is 0, which avoids dividing by almost nothing.
float FXTimeFromSource::Step(float duration, float buffer, float remaining, float deltaTime) {
    return remaining > EPSILON ? (duration - buffer) / remaining * deltaTime : 0;
}

void FXTimeFromSource::Update() {
    if (!m_Owner || !m_ParticleSys || m_Source == Source::None) return;
    float remaining = 0;
    // The owner's type and the chosen source must match. Any other pairing returns without
    // advancing the effect.
    if (const auto mines = Cast<MinesPassive>(m_Owner); mines && m_Source == Source::TrapDeployTime) {
        remaining = mines->TimeToDeploy();
    } else if (const auto trap = Cast<Trap>(m_Owner); trap && m_Source == Source::TrapLifetime) {
        remaining = trap->TimeTillExpiry();
    } else {
        return;
    }
    const float step = Step(m_ParticleSys->Duration, m_Buffer, remaining, engine::Time::DeltaTime());
    if (step == 0) return;
    // Has to grow by exactly what is simulated, since the next Step derives the rest of the effect
    // from it.
    m_Buffer += step;
    m_ParticleSys->Simulate(step, true, false);
}

void FXWorldSpaceTrail::Awake() {
    m_Trail = GetComponent<engine::TrailRenderer>();
    m_LastPosition = GetTransform()->Position();
    if (!m_Trail) {
        m_HasProperties = false;
        return;
    }
    // Written to the trail's overrides, not to the material, which other trails may share.
    m_Trail->Overrides.Floats["_Random"] = engine::Random::Global().Range(0.0f, 100.0f);
    const Ref<engine::Material> material = m_Trail->SharedMaterial();
    m_HasProperties = material != nullptr;
    for (const auto& names : {OFFSET_PROPERTY_IDS, DISTANCE_PROPERTY_IDS}) {
        // One missing property turns the whole behaviour off. The flag is tested first, so a null
        // material is never dereferenced.
        for (std::string_view name : names) m_HasProperties = m_HasProperties && material->HasProperty(name);
    }
}

void FXWorldSpaceTrail::LateUpdate() {
    if (!m_HasProperties || !m_Trail) return;
    const Vector3 position = GetTransform()->Position();
    const Vector3 moved = glm::abs(position - m_LastPosition);
    // m_LastPosition stays as it is here, so slow movement adds up over several frames until it
    // passes the threshold instead of being lost.
    if (moved.x < 1e-4f && moved.y < 1e-4f && moved.z < 1e-4f) return;
    const float distance = engine::Distance(position, m_LastPosition);
    m_LastPosition = position;
    const Ref<engine::Material> material = m_Trail->SharedMaterial();
    for (size_t i = 0; i < m_Offsets.size(); ++i) {
        // The x component of the "_ST" vector converts distance into texture repeats. After moving
        // 0.75 with x = 2, an offset of 0 becomes -1.5 and the trail receives -0.5, because fmod
        // keeps the sign.
        m_Offsets[i] -= distance * material->GetVector(OFFSET_PROPERTY_IDS[i]).x;
        m_Trail->Overrides.Floats[std::string(DISTANCE_PROPERTY_IDS[i])] = std::fmod(m_Offsets[i], 1.0f);
    }
}

void GildedGoldEffect::OnEnable() {
    isSet = true;
}

void GildedGoldEffect::OnDisable() {
    // Pointers, because a braced list of the handles would hold copies and StopRoutine would not
    // get the members themselves.
    for (RoutineHandle* routine : {&routineShowLeft, &routineHideLeft, &routineShowRight, &routineHideRight})
        StopRoutine(*routine);
}

// Plays the curves over `duration` seconds, pairing property name i with curve i and ignoring
// whatever the longer list has left over. The parameters are taken by value because the coroutine
// outlives the call that starts it.
Routine GildedGoldEffect::Animate(Ref<engine::SkinnedMeshRenderer> renderer, std::vector<engine::Curve> curves,
                                  float duration) {
    // A duration of zero would keep the inner loop below from ever ending when m_Loop is set.
    duration = std::max(duration, 0.1f);
    float elapsed = 0;
    while (true) {
        // A loop rather than a single test, so that a long frame can skip whole rounds: when
        // looping with a duration of 1, an elapsed 2.3 becomes 0.3.
        while (elapsed >= duration) {
            elapsed -= duration;
            if (!m_Loop) co_return;
        }
        if (renderer) {
            const auto& materials = m_IsSharedMaterial ? renderer->SharedMaterials() : renderer->Materials();
            // An index out of range gives no material. Nothing is written then, but the clock
            // still runs and the routine ends on time.
            const Ref<engine::Material> material =
                m_MaterialElementIndex >= 0 && static_cast<size_t>(m_MaterialElementIndex) < materials.size()
                    ? materials[static_cast<size_t>(m_MaterialElementIndex)]
                    : nullptr;
            for (size_t i = 0; material && i < m_PropertyName.size() && i < curves.size(); ++i)
                material->SetFloat(m_PropertyName[i], curves[i].Evaluate(elapsed / duration));
        }
        elapsed += m_UseUnscaledTime ? Core::TimeScaleManager::GetRealDeltaTime() : engine::Time::DeltaTime();
        co_await engine::EndOfFrame{};
    }
}

void GildedGoldEffect::PlayShowAnimBody() {
    // Body and throne use the same curves as the arms but have their own, slower duration: 3
    // seconds by default against 1.
    routineKill = StartRoutine(Animate(m_SkinnedRendererBody, m_ValueCurvesShow, m_AnimationDurationSlow));
    routineKillThrone = StartRoutine(Animate(m_SkinnedRendererThrone, m_ValueCurvesShow, m_AnimationDurationSlow));
}

void GildedGoldEffect::Show(bool left) {
    bool& gold = left ? m_LeftIsGold : m_RightIsGold;
    // An arm that is already gold ignores the request, so repeated calls don't restart its
    // animation.
    if (gold) return;
    gold = true;
    // The opposite routine must end first, or both would write the same properties in the same
    // frames.
    StopRoutine(left ? routineHideLeft : routineHideRight);
    (left ? routineShowLeft : routineShowRight) = StartRoutine(
        Animate(left ? m_SkinnedRendererLeft : m_SkinnedRendererRight, m_ValueCurvesShow, m_AnimationDurationShow));
}

// The mirror of Show: it acts only on an arm that Show has marked as gold, so a fade without an
// earlier show does nothing.
void GildedGoldEffect::Fade(bool left) {
    bool& gold = left ? m_LeftIsGold : m_RightIsGold;
    if (!gold) return;
    gold = false;
    StopRoutine(left ? routineShowLeft : routineShowRight);
    (left ? routineHideLeft : routineHideRight) = StartRoutine(
        Animate(left ? m_SkinnedRendererLeft : m_SkinnedRendererRight, m_ValueCurvesFade, m_AnimationDurationFade));
}

void GildedGoldEffect::PlayShowAnimLeft() {
    Show(true);
}

void GildedGoldEffect::PlayFadeAnimLeft() {
    Fade(true);
}

void GildedGoldEffect::PlayShowAnimRight() {
    Show(false);
}

void GildedGoldEffect::PlayFadeAnimRight() {
    Fade(false);
}

void GildedGoldEffect::PlayShowAnimBoth() {
    // Each arm checks its own flag, so if the left is gold already, only the right one animates.
    Show(true);
    Show(false);
}

void GildedGoldEffect::PlayFadeAnimBoth() {
    Fade(true);
    Fade(false);
}

namespace {

// An empty slot is skipped, so the controls below need no checks of their own for effects that are
// not assigned.
void Play(const Ref<engine::ParticleSystem>& system) {
    if (system) system->Play();
}

void Stop(const Ref<engine::ParticleSystem>& system) {
    if (system) system->Stop();
}

} // namespace

void TeslaFxControl::PlayIdle() {
    Play(m_IdleFx);
}

void TeslaFxControl::StopIdle() {
    Stop(m_IdleFx);
}

// The three tesla effects are independent: starting the attack leaves the idle effect as it is,
// and the caller stops it if needed.
void TeslaFxControl::PlayAttack() {
    Play(m_AttackFx);
}

void TeslaFxControl::StopAttack() {
    Stop(m_AttackFx);
}

void TeslaFxControl::PlayAoE() {
    Play(m_AoEFx);
}

void TeslaFxControl::StopAoE() {
    Stop(m_AoEFx);
}

void EventFxControl::PlayParticle() {
    Play(m_RadiusFx);
    Play(m_CrystalFx);
}

// Leaves the bloop effect alone, which is started separately by PlayBloopFX.
void EventFxControl::StopParticle() {
    Stop(m_RadiusFx);
    Stop(m_CrystalFx);
}

void EventFxControl::PlayBloopFX() {
    Play(m_BloopFx);
}

void LavaController::Update() {
    // Both references are needed; until they are set the material keeps its values.
    if (!lavaMaterial || !cam) return;
    const Vector3 position = cam->GetTransform()->Position();
    lavaMaterial->SetVector("_CamPos", {position.x, position.y, position.z, 0});
    lavaMaterial->SetFloat("_CamSize", cam->OrthographicSize);
}
