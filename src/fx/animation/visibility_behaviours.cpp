/*
 * Two behaviours that deal with how a mesh is seen. The first runs one coroutine at a time, which
 * samples a set of curves each frame and writes the results into float properties of one material.
 * The second keeps an on-screen state fed from two sides: the visibility events of its renderers,
 * and a frustum test of their bounds in each late update. Both sides end in `SetVisibility`, which
 * turns a change of state into a single notification.
 */
#include "fx/animation/visibility_behaviours.h"

#include <algorithm>

#include "act/hosts/act_method_track.h"
#include "core/time/time_scale_manager.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/frustum.h"
#include "engine/gfx/material.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"

QUOR_REGISTER(FadeAndShowMesh) {
    QUOR_FIELDS(m_PropertyName, m_ValueCurvesShow, m_AnimationDurationShow, m_ValueCurvesFade, m_AnimationDurationFade,
                m_Renderer, m_SkinnedRenderer, m_MaterialElementIndex, m_Loop, m_IsSharedMaterial, m_UseUnscaledTime);
    type.Mark(ActMethodProviderAttribute{"Fade And Show Mesh"});
    QUOR_METHOD(PlayShowAnim).Mark(ActMethodAttribute{"Show"});
    QUOR_METHOD(PlayFadeAnim).Mark(ActMethodAttribute{"Fade"});
}
QUOR_REGISTER(RendererVisibilityOffscreenDetection) {
    // The off-screen indicator adds one to the object that it tracks.
    type.Mark(engine::MadeByCode{});
}

namespace {

constexpr float MIN_DURATION = 0.1f;

} // namespace

// Takes the property names over on the first enable only, so later edits of `m_PropertyName` have
// no effect. Until then `paramId` is empty and `SetValues` writes nothing.
void FadeAndShowMesh::OnEnable() {
    if (isSet) return;
    paramId = m_PropertyName;
    isSet = true;
}

void FadeAndShowMesh::PlayShowAnim() {
    // The other routine must end first, or both would write the same properties in every frame.
    routine2.Stop();
    routine1 = StartRoutine(Animate(m_ValueCurvesShow, m_AnimationDurationShow));
}

void FadeAndShowMesh::PlayFadeAnim() {
    routine1.Stop();
    routine2 = StartRoutine(Animate(m_ValueCurvesFade, m_AnimationDurationFade));
}

engine::Routine FadeAndShowMesh::Animate(std::vector<engine::Curve> curves, float duration) {
    float elapsed = 0;
    // Keeps the division below away from zero: a duration of 0 plays as 0.1 seconds.
    duration = std::max(duration, MIN_DURATION);
    while (true) {
        // Unlike a looping one, a finished animation leaves the values of its last frame.
        while (elapsed >= duration) {
            // Carries the overshoot into the next cycle, so a loop keeps its pace. With a duration
            // of 1, an elapsed 1.02 goes on at 0.02, and a long frame that reaches 2.5 drops two
            // cycles and goes on at 0.5.
            elapsed -= duration;
            if (!m_Loop) co_return;
            duration = std::max(duration, MIN_DURATION);
        }
        SetValues(curves, elapsed / duration);
        // Unscaled time lets the animation run on at its own pace while the game is slowed or
        // paused.
        elapsed += m_UseUnscaledTime ? Core::TimeScaleManager::GetRealDeltaTime() : engine::Time::DeltaTime();
        co_await engine::EndOfFrame{};
    }
}

void FadeAndShowMesh::SetValues(const std::vector<engine::Curve>& curves, float time) {
    // The plain renderer wins when both are set.
    const Ref<engine::Renderer> renderer =
        m_Renderer ? Ref<engine::Renderer>(m_Renderer) : Ref<engine::Renderer>(m_SkinnedRenderer);
    if (!renderer) return;
    const std::vector<Ref<engine::Material>>& slots =
        m_IsSharedMaterial ? renderer->SharedMaterials() : renderer->Materials();
    // The index comes from scene data, so one outside the material slots is ignored.
    if (m_MaterialElementIndex < 0 || static_cast<size_t>(m_MaterialElementIndex) >= slots.size()) return;
    const Ref<engine::Material>& material = slots[static_cast<size_t>(m_MaterialElementIndex)];
    if (!material) return;
    // A property without a curve is left alone.
    for (size_t i = 0; i < std::min(paramId.size(), curves.size()); ++i) {
        material->SetFloat(paramId[i], curves[i].Evaluate(time));
    }
}

void RendererVisibilityOffscreenDetection::Awake() {
    // The list is made once and holds for the life of the behaviour: a renderer added to the
    // object later is not followed.
    m_Renderers = GetComponentsInChildren<engine::Renderer>(true);
    for (const Ref<engine::Renderer>& renderer : m_Renderers) {
        renderer->BecameVisible += Bind(this, &RendererVisibilityOffscreenDetection::OnBecameVisible);
        renderer->BecameInvisible += Bind(this, &RendererVisibilityOffscreenDetection::OnBecameInvisible);
    }
}

void RendererVisibilityOffscreenDetection::OnDestroy() {
    for (const Ref<engine::Renderer>& renderer : m_Renderers) {
        // A child's renderer may be gone before this behaviour is, and then there is nothing to
        // unbind from.
        if (!renderer) continue;
        renderer->BecameVisible -= Bind(this, &RendererVisibilityOffscreenDetection::OnBecameVisible);
        renderer->BecameInvisible -= Bind(this, &RendererVisibilityOffscreenDetection::OnBecameInvisible);
    }
}

void RendererVisibilityOffscreenDetection::LateUpdate() {
    const Ref<engine::Camera> camera = engine::Camera::Main();
    // Without a main camera the last known state stands.
    if (!camera) return;
    bool visible = false;
    for (const Ref<engine::Renderer>& renderer : m_Renderers) {
        engine::Bounds bounds;
        // Renderers that are gone or give no bounds count as unseen. If that leaves none, the
        // object is reported as off screen.
        if (!renderer || !renderer->TryGetBounds(bounds)) continue;
        engine::Frustum frustum = engine::Frustum::FromMatrix(camera->Projection() * camera->WorldToCamera());
        m_Planes = frustum.Planes;
        if (frustum.Overlaps(bounds)) {
            visible = true;
            break;
        }
    }
    SetVisibility(visible ? Visibility::Visible : Visibility::Invisible);
}

void RendererVisibilityOffscreenDetection::OnBecameInvisible() {
    // One renderer leaving the view leaves the object on screen while another is still seen.
    for (const Ref<engine::Renderer>& renderer : m_Renderers) {
        if (renderer && renderer->IsVisible()) return;
    }
    SetVisibility(Visibility::Invisible);
}

void RendererVisibilityOffscreenDetection::SetVisibility(Visibility visibility) {
    // The camera test repeats its answer each frame, and this keeps it from notifying again. The
    // state starts as `None`, so the first answer is passed on whichever it is.
    if (visibility == m_Visibility) return;
    // Stored before the notification, so that a listener that asks `GetVisibility` gets the new
    // state.
    m_Visibility = visibility;
    if (visibility == Visibility::Visible)
        BecameOnScreen();
    else
        BecameOffScreen();
}
