#include "fx/effects/fx_manager.h"

#include <algorithm>
#include <limits>

#include "core/build_config.h"
#include "core/logging/debug_util.h"
#include "core/util/scene/hierarchy_util.h"
#include "engine/anim/animator.h"
#include "engine/base/registered.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/trail_renderer.h"
#include "engine/gfx/light.h"
#include "engine/gfx/renderer.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "fx/animation/fx_animator_controller.h"
#include "fx/effects/fx_components.h"
#include "ui/animation/handlers/ui_base_animation_handler.h"
#include "ui/world/world_ui_object.h"

using engine::SceneObject;

QUOR_ENUM(FXScaleSource, None, Unit, HitBox, Beam);
QUOR_REGISTER(Core::FXManager) {}

namespace Core {

namespace {

/// The world UI's pooled objects are effects of this pool, placed at their manager's origin.
Ref<PoolInstance> SpawnWorldUI(const Ref<SceneObject>& original, const Ref<engine::Transform>& parent) {
    return FXManager::Spawn(original, Vector3(0), Quaternion(), parent, true);
}

int WorldUIPoolSize(const Ref<SceneObject>& original) {
    return FXManager::Size(original);
}

bool RestartWorldUI(const Ref<SceneObject>& original, const Ref<PoolInstance>& instance,
                    const Ref<engine::Transform>& parent) {
    return FXManager::RestartInUse(original, instance, parent, true);
}

const engine::Registered<WorldUIManager::Pool> s_WorldUIPool{
    {"FXManager", &SpawnWorldUI, &WorldUIPoolSize, &RestartWorldUI}};

/// Reports a part of the effect that has gone, in the editor; out of line, so that the loops over the parts that a
/// start and a stop run stay short.
[[gnu::noinline]] void WarnGone(const FXInstance& instance, std::string_view what) {
    if (BuildConfig::Current().IsEditor) DebugUtil::Warning(instance.ToString(), what);
}

/// Calls `action` on each component that still exists, and reports each one that does not.
template <class T, class Action>
void ForLive(const std::vector<Ref<T>>& list, const FXInstance& instance, std::string_view what, Action action) {
    for (size_t i = 0; i < list.size(); ++i) {
        const Ref<T> item = list[i];
        if (item) [[likely]] {
            action(*item);
        } else {
            WarnGone(instance, what);
        }
    }
}

/// Whether switching the component off and on changes nothing but the marks of its canvas: a transform, the
/// graphics and groups of a UI, and the world UI's billboards and scalers, none of which has a switch of its own, and
/// a world UI object that says so.
bool SwitchesQuietly(const engine::Component& component) {
    if (const auto* element = dynamic_cast<const WorldUIObject*>(&component)) return element->SwitchesQuietly();
    const std::type_info& type = typeid(component);
    return type == typeid(engine::Transform) || type == typeid(engine::RectTransform) || type == typeid(engine::Text) ||
           type == typeid(engine::Image) || type == typeid(engine::CanvasGroup) || type == typeid(WorldUIBillboard) ||
           type == typeid(WorldUIScaler);
}

int ParentLayer(const Ref<engine::Transform>& transform) {
    const Ref<engine::Transform>& parent = transform->Parent();
    return parent ? parent->GetSceneObject()->Layer() : 0;
}

} // namespace

void FXManager::OnCreate() {
    PoolDirector::OnCreate();
    GetTransform()->GetSceneObject()->SetTag("Persist");
}

void FXInstance::Scale(FXScaleSource source, Vector3 scale) {
    if (!Has(ScaleBehaviours)) return;
    for (const Ref<FXScaleBehaviour>& behaviour : m_ScaleBehaviours) {
        if (behaviour) behaviour->Scale(source, scale);
    }
}

bool FXInstance::IsActiveInternal() {
    // The list holds every system under the effect, so each is asked about itself alone: asking with its children
    // would walk the hierarchy again for each one, and the pools ask this of every instance they pass over.
    for (const Ref<engine::ParticleSystem>& particles : m_Particles) {
        if (!particles) {
            DebugUtil::Error("FXInstance.IsActive() ", ToString(), " one of our systems has gone null");
        } else if (particles->IsAlive(false)) {
            return true;
        }
    }
    return m_PlayingUIHandlers > 0;
}

double FXInstance::PlaysCertainlyUntil() {
    double until = -std::numeric_limits<double>::infinity();
    for (const Ref<engine::ParticleSystem>& particles : m_Particles) {
        if (!particles) return -std::numeric_limits<double>::infinity();
        until = std::max(until, particles->CertainlyAliveUntil());
    }
    return until;
}

void FXInstance::ListenToUIHandlers() {
    // A clone made again in place lets go of the handlers of the one that was destroyed.
    for (const Ref<UI::UIBaseAnimationHandler>& handler : m_UIHandlers) {
        if (handler.Get()) handler->RemovePlayingListener(this);
    }
    m_Transform->GetComponentsInChildren(false, m_UIHandlers);
    m_PlayingUIHandlers = 0;
    for (const Ref<UI::UIBaseAnimationHandler>& handler : m_UIHandlers) {
        if (handler->AddPlayingListener(this)) ++m_PlayingUIHandlers;
    }
    if (m_Particles.empty()) TellPlaysInternally(m_PlayingUIHandlers > 0);
}

void FXInstance::OnInitialize(const Ref<SceneObject>& original) {
    m_Scales.clear();
    for (const Ref<FXScaleBehaviour>& behaviour : original->GetComponentsInChildren<FXScaleBehaviour>())
        m_Scales.push_back(behaviour->GetTransform()->LocalScale());

    m_Transform->GetComponentsInChildren(false, m_Particles);
    for (const Ref<engine::ParticleSystem>& particles : m_Particles) particles->PlayOnAwake = false;
    m_Transform->GetComponentsInChildren(false, m_Lines);

    const auto animators = m_Transform->GetComponentsInChildren<engine::Animator>();
    for (const Ref<engine::Animator>& animator : animators)
        m_Interfaces.push_back(animator->GetSceneObject()->AddComponent<FXAnimatorController>());
    if (animators.empty()) {
        m_Transform->GetComponentsInChildren(false, m_Meshes);
    } else {
        m_Meshes.clear();
    }

    m_Transform->GetComponentsInChildren(false, m_ScaleBehaviours);
    m_FXOnEnd = m_Transform->GetComponentInChildren<FXOnEnd>();
    ListenToUIHandlers();
    m_Transform->GetComponentsInChildren(false, m_Trails2);
    m_FirstTrail.Forget();
    // The clone's trails emit as the template's do until a stop hides them.
    m_TrailsEmitting = !m_Trails2.empty();
    m_Transform->GetComponentsInChildren(false, m_Light);
    m_AskedEachFrame = !(m_Meshes.empty() && m_Lines.empty() && m_Light.empty() && m_Trails2.empty());
    const std::pair<bool, Part> parts[] = {
        {!m_Particles.empty(), Particles},   {!m_Lines.empty(), Lines},
        {!m_Meshes.empty(), Meshes},         {!m_ScaleBehaviours.empty(), ScaleBehaviours},
        {!m_UIHandlers.empty(), UIHandlers}, {!m_Trails2.empty(), Trails},
        {!m_Light.empty(), Lights},
    };
    m_Parts = 0;
    for (const auto& [has, part] : parts) m_Parts |= has ? part : 0;
    FindRestartInPlace();

    // The pool root has layer 0, so an effect spawned without a parent keeps the template's layers.
    m_Layer = ParentLayer(m_Transform);
    if (m_Layer != 0) Util::SetLayer(m_Transform->GetSceneObject(), m_Layer);
}

void FXInstance::OnStart() {
    for (size_t i = 0; Has(ScaleBehaviours) && i < m_ScaleBehaviours.size() && i < m_Scales.size(); ++i) {
        if (m_ScaleBehaviours[i]) {
            m_ScaleBehaviours[i]->GetTransform()->SetLocalScale(m_Scales[i]);
        } else {
            WarnGone(*this, " FXScaleBehaviour system was destroyed, why?");
        }
    }
    OwnObject().SetActive(true);

    if (Has(Particles)) {
        ForLive(m_Particles, *this, " Particle system was destroyed, why?",
                [](engine::ParticleSystem& p) { p.Play(false); });
    }
    EnableLastingRenderers(true);
    for (size_t i = 0; Has(UIHandlers) && i < m_UIHandlers.size(); ++i) {
        const Ref<UI::UIBaseAnimationHandler>& handler = m_UIHandlers[i];
        if (handler && handler->GetTrigger() == UI::UIBaseAnimationHandler::Trigger::OnEnable) handler->PlayAnimation();
    }
    if (Has(Trails)) {
        ForTrails([](engine::TrailRenderer& trail) {
            trail.Clear();
            trail.SetEmitting(true);
        });
        m_TrailsEmitting = true;
    }

    // A place without a layer takes the instance back to layer 0 when it was given one before.
    const int layer = ParentLayer(m_Transform);
    if (layer != 0 || m_Layer != 0) {
        m_Layer = layer;
        Util::SetLayer(m_Transform->GetSceneObject(), m_Layer);
    }
}

void FXInstance::OnStop(bool kill) {
    if (Has(Particles)) {
        ForLive(m_Particles, *this, " Particle system was destroyed, why?", [kill](engine::ParticleSystem& p) {
            p.Stop(false, kill ? engine::ParticleSystemStopBehavior::StopEmittingAndClear
                               : engine::ParticleSystemStopBehavior::StopEmitting);
        });
    }
    HideLastingParts();
    for (size_t i = 0; Has(UIHandlers) && i < m_UIHandlers.size(); ++i) {
        if (const Ref<UI::UIBaseAnimationHandler>& handler = m_UIHandlers[i]) handler->KillAnimation();
    }

    if (!kill && m_FXOnEnd && m_FXOnEnd->Prefab() && IsValid()) {
        const Ref<FXInstance> next = FXManager::Spawn(m_FXOnEnd->Prefab(), m_Transform->Position(),
                                                      m_Transform->Rotation(), m_Transform->Parent(), true);
        if (next && !m_ScaleBehaviours.empty() && m_ScaleBehaviours.front())
            next->Scale(m_ScaleBehaviours.front()->Source(), m_ScaleBehaviours.front()->GetLastScale());
    }
    if (kill && IsValid()) OwnObject().SetActive(false);
}

void FXInstance::FindRestartInPlace() {
    m_RestartsInPlace = false;
    if (m_Parts != UIHandlers || !m_Interfaces.empty() || m_UIHandlers.size() > 64) return;
    // Of the components that switch, only the handlers are known: `OnRestartInUse` switches those of its list, which
    // leaves out any under an object that was off as the clone was made.
    size_t handlers = 0;
    for (const Ref<engine::Component>& component : m_Transform->GetComponentsInChildren<engine::Component>(true)) {
        if (SwitchesQuietly(*component)) continue;
        if (!Is<UI::UIBaseAnimationHandler>(component)) return;
        ++handlers;
    }
    m_RestartsInPlace = handlers == m_UIHandlers.size();
}

void FXInstance::OnRestartInUse() {
    // The kill's part, as `OnStop` runs it.
    for (size_t i = 0; i < m_UIHandlers.size(); ++i) {
        if (const Ref<UI::UIBaseAnimationHandler>& handler = m_UIHandlers[i]) handler->KillAnimation();
    }
    // The switch's, to each handler in the order of the hierarchy: only those that run hear it, all of them off and
    // then all on, and each comes back last in the update pass, as after the object's own switch. By index, as a
    // callback may destroy the object.
    uint64_t switched = 0;
    for (size_t i = 0; i < m_UIHandlers.size(); ++i) {
        const Ref<UI::UIBaseAnimationHandler> handler = m_UIHandlers[i];
        if (!handler || !handler->IsActiveAndEnabled()) continue;
        switched |= uint64_t{1} << i;
        handler->SetEnabled(false);
    }
    for (size_t i = 0; i < m_UIHandlers.size(); ++i) {
        const Ref<UI::UIBaseAnimationHandler> handler = m_UIHandlers[i];
        if (handler && (switched >> i & 1) != 0) handler->SetEnabled(true);
    }
    // What the graphics' and the groups' own switch would mark.
    if (const engine::RectTransform* rect = engine::AsRect(*m_Transform)) rect->MarkForRedraw();
}

void FXInstance::OnFinished() {
    HideLastingParts();
}

void FXInstance::EnableLastingRenderers(bool enabled) {
    const auto set = [enabled](auto& part) { part.SetEnabled(enabled); };
    if (Has(Meshes)) ForLive(m_Meshes, *this, " Mesh was destroyed, why?", set);
    if (Has(Lines)) ForLive(m_Lines, *this, " Line was destroyed, why?", set);
    if (Has(Lights)) ForLive(m_Light, *this, " Light was destroyed, why?", set);
}

void FXInstance::NoteLines(engine::FetchAhead& ahead) const {
    ahead.Note(&m_Parts);
    if (!Has(Trails)) return;
    // As the trail was last seen: one that has gone since is only noted, never read.
    if (const engine::TrailRenderer* trail = m_FirstTrail.Seen()) ahead.Note(trail);
}

template <class Action>
void FXInstance::ForTrails(Action action) {
    if (engine::TrailRenderer* first = m_FirstTrail.Of(m_Trails2.front())) [[likely]] {
        action(*first);
    } else {
        WarnGone(*this, " Trail was destroyed, why?");
    }
    for (size_t i = 1; i < m_Trails2.size(); ++i) {
        if (const Ref<engine::TrailRenderer> trail = m_Trails2[i]) {
            action(*trail);
        } else {
            WarnGone(*this, " Trail was destroyed, why?");
        }
    }
}

void FXInstance::HideLastingParts() {
    EnableLastingRenderers(false);
    if (Has(Trails)) ForTrails([](engine::TrailRenderer& trail) { trail.SetEmitting(false); });
    m_TrailsEmitting = false;
}

FXLifetime::FXLifetime(const Ref<FXInstance>& instance, float lifetime, bool killOnEnd)
    : m_Instance(instance), m_TimeStamp(engine::Time::Elapsed() + lifetime), m_KillOnEnd(killOnEnd) {}

bool FXLifetime::Update() {
    if (engine::Time::Elapsed() <= m_TimeStamp) return true;
    if (m_Instance) m_Instance->Stop(m_KillOnEnd);
    return false;
}

} // namespace Core
