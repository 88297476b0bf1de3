/*
 * Timeline tracks that put pooled effects on units, model-view objects and animator joints, and
 * tracks that change rims, materials, light masks or visibility for a while. The effect tracks
 * warm the template's pool when they are initialized, then spawn through `SpawnFor`. An effect
 * whose track manages it is spawned without auto-lifetime and lives until the track's end or
 * interruption hands it to `StopAfter`; otherwise its lifetime is settled at the spawn. The rim,
 * material and light tracks undo their change both at the end and on interruption, so each must
 * still hold then what it needs for that.
 */
#include "fx/effects/fx_tracks.h"

#include "combat/act/lambda.h"
#include "combat/space/hit_box.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_context.h"
#include "combat/units/locators/locators.h"
#include "core/build_config.h"
#include "core/game_util.h"
#include "core/logging/debug_util.h"
#include "core/util/scene/hierarchy_util.h"
#include "core/util/util.h"
#include "engine/base/numeric.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/particle_system_renderer.h"
#include "engine/gfx/light.h"
#include "engine/gfx/renderer.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "fx/animation/shader_animation_behaviour.h"
#include "fx/colors/rim_color.h"

using Core::FXInstance;
using Core::FXManager;

QUOR_ENUM(FXTrack::PlayType, Once, ManageLifeTime, Repeat);
QUOR_REGISTER(FXTrack::SFXRepeat) {
    // `m_Count` is left out, being running state that `FXTrack::OnStart` sets anew.
    QUOR_FIELDS(m_Total);
}
QUOR_REGISTER(FXTrack) {
    QUOR_FIELDS(m_PlayType, m_Prefab, m_Locator, m_Attached, m_IgnoreLocatorScale, m_UpdateScaleOnUpdate,
                m_DelayDestroy, m_KillInsteadOfStop, m_HitBoxForScale, m_Repeat);
}
QUOR_REGISTER(FXUnitTrack) {
    QUOR_FIELDS(m_TargetUnit);
}
QUOR_ENUM(FXRimTrack::State, None, On, Off);
QUOR_REGISTER(FXRimTrack) {
    QUOR_FIELDS(m_StatusRim);
}
QUOR_REGISTER(MaterialSwapTrack) {
    QUOR_FIELDS(m_SwappedMaterial);
}
QUOR_REGISTER(UltimateLightingTrack) {}
QUOR_REGISTER(FXModelViewTrack) {
    QUOR_FIELDS(m_Prefab, m_Locator, m_Attached, m_ManageLifetime, m_DelayDestroy, m_KillInsteadOfStop);
}

QUOR_REGISTER(SM::SpawnTrack) {
    QUOR_FIELDS(m_JointName, m_Prefab, m_Attached, m_ManageLifetime, m_DelayDestroy, m_ScaleSource);
}
QUOR_ENUM(SM::DestroyTrack::Target, This, Parent, Top, JointInChildren);
QUOR_REGISTER(SM::DestroyTrack) {
    QUOR_FIELDS(m_Search, m_JointName);
}
QUOR_ENUM(SM::VisibilityTrack::VisibilityState, None, Visible, Invisible);
QUOR_REGISTER(SM::VisibilityTrack) {
    QUOR_FIELDS(m_StartState, m_EndState, m_JointName, m_Recursive);
}
QUOR_REGISTER(SM::CameraShakeTrack) {
    QUOR_FIELDS(m_Shake);
}

namespace {

using Core::Util::EPSILON;

/// Makes sure that the template has a pool before the first real spawn needs one.
void PreWarm(const Ref<engine::SceneObject>& prefab) {
    // A spawn is what makes the pool, so one that already exists leaves nothing to do. The warming
    // instance is placed without auto-lifetime, since it is killed on the next line.
    if (!prefab || FXManager::Exists(prefab)) return;
    if (const Ref<FXInstance> warm = FXManager::Spawn(prefab, Vector3(0), engine::Euler(0, 0, 0), nullptr, false))
        warm->Stop(true);
}

/// Without auto-lifetime when the effect is ended by its spawner or after a delay.
Ref<FXInstance> SpawnFor(const Ref<engine::SceneObject>& prefab, Vector3 position, Quaternion rotation,
                         const Ref<engine::Transform>& parent, bool managed, float delayDestroy,
                         const Ref<Object>& owner) {
    // The delay means two things. With 0.5, an unmanaged effect is stopped 0.5 after its spawn,
    // while a managed one ignores the delay here and is stopped 0.5 after its track ends, through
    // `StopAfter`. A delay of `EPSILON` or less counts as none.
    const bool delayed = !managed && delayDestroy > EPSILON;
    const Ref<FXInstance> instance = FXManager::Spawn(prefab, position, rotation, parent, !managed && !delayed, owner);
    if (instance && delayed) FXManager::SetDuration(instance, delayDestroy, false);
    return instance;
}

/// Stops the effect after the delay, or at once without one.
void StopAfter(const Ref<FXInstance>& instance, float delay, bool kill) {
    // Tracks call this without knowing whether their spawn gave them an instance, or whether they
    // spawned at all.
    if (!instance) return;
    if (delay > EPSILON) {
        FXManager::SetDuration(instance, delay, kill);
    } else {
        instance->Stop(kill);
    }
}

} // namespace

Act::EndEventType FXTrack::GetEndEventType() const {
    // A managed effect needs the end to be stopped, and a repeating track needs it for its last
    // spawn. A single spawn has nothing left to do, so it asks for no end event.
    switch (m_PlayType) {
        case PlayType::ManageLifeTime: return EndEventType::EndTime;
        case PlayType::Repeat: return EndEventType::PositiveEndTime;
        default: return EndEventType::NoEndEvent;
    }
}

void FXTrack::_EditorAddSubTimes(std::vector<float>& times) const {
    if (m_PlayType == PlayType::Repeat) AddRepeatSubTimes(GetFixedDuration(), m_Repeat.m_Total, times);
}

bool FXTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    // `SpawnFX` calls the locator without checking it, so a track that has none must fail here.
    if (!UnitTrack::OnInitialize(defaultParams) || !m_Locator || !m_Prefab) return false;
    PreWarm(m_Prefab);
    return true;
}

void FXTrack::OnStart() {
    // The spawn at the start counts as the first, so the next falls due at 1 / `m_Total` of the
    // length.
    m_Repeat.m_Count = 1;
    SpawnFX();
}

void FXTrack::OnCancelled() {
    // Cancelled before it ran, a track that was due at the very beginning still shows its effect.
    // One with an end event does not, as the effect could then be left waiting for a stop.
    if (!HasEndEvent() && GetStartTime() < EPSILON) SpawnFX();
}

bool FXTrack::OnUpdate(float time) {
    const Ref<CombatUnit> target = GetTarget();
    if (m_UpdateScaleOnUpdate && target && m_Instance) {
        // Goes back to the scale that `SpawnFX` kept before the first sizing, so that each update
        // sizes the effect from the same base and not on top of the last result. Only the latest
        // spawn is followed: `m_Instance` forgets the earlier ones of a repeating track.
        m_Instance->GetTransform()->SetLocalScale(m_InstanceInitalScale);
        ScaleFX(*target);
    }
    // With `m_Total` 4 and a length of 2, the spawns here come once the time has passed 0.5, 1 and
    // 1.5. The count is then 4 and the test fails, leaving the fifth spawn to `OnEnd`. At most one
    // spawn is made per update, so after a long frame the missed ones follow in the next updates.
    if (m_PlayType == PlayType::Repeat && m_Repeat.m_Count != m_Repeat.m_Total &&
        time > static_cast<float>(m_Repeat.m_Count) / static_cast<float>(m_Repeat.m_Total) * GetFixedDuration()) {
        ++m_Repeat.m_Count;
        SpawnFX();
    }
    return true;
}

void FXTrack::OnEnd() {
    if (m_PlayType == PlayType::Repeat) SpawnFX();
    if (m_PlayType == PlayType::ManageLifeTime) Destroy();
}

void FXTrack::OnInterrupted() {
    // An interrupted repeating track skips its closing spawn, and the effects it has already
    // spawned play on.
    if (m_PlayType == PlayType::ManageLifeTime) Destroy();
}

void FXTrack::SpawnFX() {
    // Asked again at each spawn, since a derived track may work out its target anew; without one
    // nothing is spawned.
    const Ref<CombatUnit> target = GetTarget();
    if (!m_Prefab || !target) return;
    m_LocatorTransform = m_Locator->GetLocator(*target);
    const Quaternion rotation = engine::LookRotation(m_LocatorTransform->Forward(), m_LocatorTransform->Up());
    // Without a parent the effect stays where the locator was at this moment.
    m_Instance = SpawnFor(m_Prefab, m_LocatorTransform->Position(), rotation,
                          m_Attached ? m_LocatorTransform->TopLevelTransform() : nullptr,
                          m_PlayType == PlayType::ManageLifeTime, m_DelayDestroy, nullptr);
    // The pool may refuse a spawn, as it does past its limit of free-standing effects of one
    // template.
    if (!m_Instance) return;
    const Ref<engine::Transform>& transform = m_Instance->GetTransform();
    if (Core::BuildConfig::Current().IsEditor)
        transform->SetName(Concat(m_Prefab->Name(), "_", target->GetSceneObject()->Name()));
    // Cancels the scale inherited from the parents: an effect of local scale 1 under a parent of
    // world scale 2 gets 0.5, and so shows at 1.
    if (m_IgnoreLocatorScale) transform->SetLocalScale(Vector3(1) / Core::Util::GetWorldScale(transform));
    // Kept after the correction above and before `ScaleFX`, because `OnUpdate` returns to this
    // value before it sizes the effect again.
    m_InstanceInitalScale = transform->LocalScale();
    ScaleFX(*target);
}

void FXTrack::ScaleFX(CombatUnit& unit) {
    if (!m_Instance) return;
    // Just one source is announced: with a hit box set, scale behaviours that obey `Unit` get no
    // request from this track.
    if (m_HitBoxForScale) {
        m_Instance->Scale(FXScaleSource::HitBox, m_HitBoxForScale->GetExtents(HitContext(unit)));
    } else {
        m_Instance->Scale(FXScaleSource::Unit, unit.GetExtents3());
    }
}

void FXTrack::Destroy() {
    StopAfter(m_Instance, m_DelayDestroy, m_KillInsteadOfStop);
}

bool FXUnitTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    // Tested first, so that a track without a target neither warms a pool nor reaches `GetTarget`,
    // which evaluates the lambda unchecked.
    return m_TargetUnit && FXTrack::OnInitialize(defaultParams);
}

Ref<CombatUnit> FXUnitTrack::GetTarget() const {
    // Null before there are params; `SpawnFX` and `OnUpdate` both take a null target as nothing to
    // do.
    return m_Params ? Cast<CombatUnit>(m_TargetUnit->Evaluate(*m_Params)) : nullptr;
}

bool FXRimTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    if (!UnitTrack::OnInitialize(defaultParams)) return false;
    m_ShaderAnim = m_Unit->GetOrAddSharedComponent<ShaderAnimationBehaviour>();
    return true;
}

void FXRimTrack::OnStart() {
    // The track itself is the key of the highlight, and `StopHighlight` must pass the same one to
    // end it.
    if (m_ShaderAnim && m_StatusRim) m_ShaderAnim->Status().StartStatusHighlight(this, m_StatusRim);
}

void FXRimTrack::OnEnd() {
    StopHighlight();
}

void FXRimTrack::OnInterrupted() {
    StopHighlight();
}

void FXRimTrack::StopHighlight() {
    if (m_ShaderAnim) m_ShaderAnim->Status().StopStatusHighlight(this);
}

bool MaterialSwapTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    if (!UnitTrack::OnInitialize(defaultParams) || !m_SwappedMaterial) return false;
    // Read at initialization, so `Restore` brings back the materials of that moment, not those
    // worn when the track starts. A unit without any makes the track fail.
    m_OriginalMaterials = m_Unit->GetMaterials();
    return !m_OriginalMaterials.empty();
}

void MaterialSwapTrack::OnStart() {
    m_Unit->PushMatToAllRenderers(m_SwappedMaterial);
}

void MaterialSwapTrack::OnEnd() {
    Restore();
}

void MaterialSwapTrack::OnInterrupted() {
    Restore();
}

void MaterialSwapTrack::Restore() {
    if (m_Unit) m_Unit->PushMatToRenderers(m_OriginalMaterials);
}

void UltimateLightingTrack::OnStart() {
    m_Lights.clear();
    for (const Ref<engine::Light>& light : engine::FindObjectsOfType<engine::Light>(true)) {
        if (!light->IsActiveAndEnabled()) continue;
        // The mask has to be recorded before it is overwritten below. Lights that are off now are
        // neither changed nor recorded, so `Restore` passes them by.
        m_Lights.emplace_back(light, light->CullingMask);
        // The one layer of unit models, "FX_UnitModel".
        light->CullingMask = 1 << GameUtil::LAYER_INDEX_UNITMODEL;
    }
}

void UltimateLightingTrack::Restore() {
    for (const auto& [light, mask] : m_Lights) {
        // A light may have been destroyed while the track ran.
        if (light) light->CullingMask = mask;
    }
    m_Lights.clear();
}

bool FXModelViewTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    if (!GOTrack::OnInitialize(defaultParams) || !m_Locator || !m_Prefab) return false;
    PreWarm(m_Prefab);
    return true;
}

void FXModelViewTrack::OnStart() {
    if (!m_Prefab || !m_SceneObject) return;
    m_LocatorTransform = m_Locator->GetLocator(*m_SceneObject);
    if (!m_LocatorTransform) return;
    const Ref<engine::Transform>& parent = m_LocatorTransform->TopLevelTransform();
    // Position and rotation come from the locator's top-level transform in both cases. Unattached,
    // the effect still gets a parent, `m_Transform`, where `FXTrack` would give it none.
    m_Instance = m_Attached ? SpawnFor(m_Prefab, parent->Position(), parent->Rotation(), parent, m_ManageLifetime,
                                       m_DelayDestroy, nullptr)
                            : SpawnFor(m_Prefab, parent->Position(), parent->Rotation(), m_Transform, m_ManageLifetime,
                                       m_DelayDestroy, nullptr);
    if (m_Instance && Core::BuildConfig::Current().IsEditor)
        m_Instance->GetTransform()->SetName(Concat(m_Prefab->Name(), "_", m_SceneObject->Name()));
}

void FXModelViewTrack::OnCancelled() {
    // Runs the whole start under the same condition as `FXTrack::OnCancelled`.
    if (!HasEndEvent() && GetStartTime() < EPSILON) OnStart();
}

void FXModelViewTrack::End() {
    StopAfter(m_Instance, m_DelayDestroy, m_KillInsteadOfStop);
}

namespace SM {

void SpawnTrack::OnInit() {
    PreWarm(m_Prefab);
}

void SpawnTrack::OnStart() {
    if (!m_Prefab || !Root()) return;
    // Looked up at the first start and kept for later ones. An empty or unknown joint name falls
    // back to the root, so the effect is still shown.
    if (!m_Locator) {
        m_Locator = m_JointName.empty() ? nullptr : Root()->FindDescendant(m_JointName);
        if (!m_Locator) m_Locator = Root();
    }
    m_Instance = SpawnFor(m_Prefab, m_Locator->Position(), m_Locator->Rotation(), m_Attached ? m_Locator : nullptr,
                          m_ManageLifetime, m_DelayDestroy, Root());
    if (m_Instance && Core::BuildConfig::Current().IsEditor)
        m_Instance->GetTransform()->SetName(Concat(m_Prefab->Name(), "_", GetStateHash(), "_", Root()->Name()));
}

void SpawnTrack::End() {
    // A spawn track never kills.
    StopAfter(m_Instance, m_DelayDestroy, false);
}

void DestroyTrack::DestroyTarget() {
    const Ref<engine::Transform>& root = Root();
    if (!root) return;
    // Stays null when the root has no parent or the joint is not found, and then nothing is
    // destroyed.
    Ref<engine::Transform> target;
    switch (m_Search) {
        case Target::This: target = root; break;
        case Target::Parent: target = root->Parent(); break;
        case Target::Top: target = Core::Util::GetTopParent(root); break;
        case Target::JointInChildren: target = root->FindDescendant(m_JointName); break;
    }
    if (target) engine::Destroy(target->GetSceneObject());
}

const Ref<engine::Transform>& VisibilityTrack::Locator() {
    // The flag is set by the first call whatever it finds, so a missing joint is not searched for
    // again. Such a track does nothing: unlike `SpawnTrack`, it does not fall back to the root.
    if (!std::exchange(m_Resolved, true) && Root())
        m_Locator = m_JointName.empty() ? Root() : Root()->FindDescendant(m_JointName);
    return m_Locator;
}

void VisibilityTrack::Apply(VisibilityState state) {
    const Ref<engine::Transform>& locator = Locator();
    if (state == VisibilityState::None || !locator) return;
    const bool visible = state == VisibilityState::Visible;
    const auto renderers = m_Recursive ? locator->GetComponentsInChildren<engine::Renderer>(true)
                                       : locator->GetComponents<engine::Renderer>();
    for (const Ref<engine::Renderer>& renderer : renderers) {
        // Particle renderers keep their state, because particles are shown and hidden below by
        // playing and stopping their systems.
        if (!Is<engine::ParticleSystemRenderer>(renderer)) renderer->SetEnabled(visible);
    }
    const auto systems = m_Recursive ? locator->GetComponentsInChildren<engine::ParticleSystem>(true)
                                     : locator->GetComponents<engine::ParticleSystem>();
    for (const Ref<engine::ParticleSystem>& system : systems) {
        // Systems already in the wanted state are left alone, so one that is playing is not
        // started again.
        if (visible && !system->IsPlaying()) system->Play();
        if (!visible && system->IsPlaying()) system->Stop();
    }
}

} // namespace SM
