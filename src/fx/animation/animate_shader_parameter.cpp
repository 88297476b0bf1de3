/*
 * Writes curve values into float properties of one material. The first enabling runs SetUp, which
 * settles the property list and finds the material; after that PlayAnim starts a routine that
 * calls SetValues once per frame until the time is up, or for as long as it loops. Disabling stops
 * the routine and writes the end values. Without a material SetValues does nothing, so a failed
 * lookup leaves the routine running without effect.
 */
#include "fx/animation/animate_shader_parameter.h"

#include <algorithm>

#include "act/hosts/act_method_track.h"
#include "core/logging/debug_util.h"
#include "core/time/time_scale_manager.h"
#include "engine/gfx/material.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/graphics/image.h"

QUOR_REGISTER(AnimateShaderParameter) {
    QUOR_FIELDS(m_PropertyName, m_ValueCurves, m_AnimationDuration, image, m_Renderer, m_SkinnedRenderer, m_Material,
                m_MaterialElementIndex, m_Loop, m_IsSharedMaterial, m_UseUnscaledTime, m_PlayOnAwake,
                m_UpdateBeforeStart);
    type.Mark(ActMethodProviderAttribute{"Animate Shader Parameter"});
    QUOR_METHOD(PlayAnim).Mark(ActMethodAttribute{"Play"});
}

void AnimateShaderParameter::OnEnable() {
    if (!isSet) SetUp();
    if (m_UpdateBeforeStart) SetValues(0);
    if (m_PlayOnAwake) PlayAnim();
}

void AnimateShaderParameter::OnDisable() {
    if (!routine) return;
    routine.Stop();
    routine = {};
    SetValues(m_AnimationDuration);
}

void AnimateShaderParameter::PlayAnim() {
    // A run still under way is stopped first, or two routines would write the same properties at
    // different times.
    routine.Stop();
    routine = StartRoutine(Animate());
}

void AnimateShaderParameter::SetUp() {
    if (m_ValueCurves.size() != m_PropertyName.size()) {
        // A property without a curve has nothing to follow; the others still play.
        Core::DebugUtil::Warning(Name(), " AnimateShaderParameter has ",
                                 engine::ToString(static_cast<int>(m_PropertyName.size())), " properties and ",
                                 engine::ToString(static_cast<int>(m_ValueCurves.size())), " curves");
    }
    // Cut to the shorter list, so that one index serves both in SetValues: three properties with
    // two curves give two entries.
    paramId.assign(m_PropertyName.begin(), m_PropertyName.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                        m_PropertyName.size(), m_ValueCurves.size())));
    if (!m_Renderer && !m_SkinnedRenderer) {
        image = GetSceneObject()->GetComponent<engine::Image>();
        if (image && !m_IsSharedMaterial) {
            const Ref<engine::Material>& current = image->GetMaterial();
            // A copy, so that other users of the same material keep their values; the image must
            // then be given the copy to show the animation.
            m_Material = (current ? current : engine::Material::Default())->Copy();
            image->SetMaterial(m_Material);
        } else {
            m_Renderer = GetSceneObject()->GetComponent<engine::MeshRenderer>();
            m_SkinnedRenderer = GetSceneObject()->GetComponent<engine::SkinnedMeshRenderer>();
        }
    }
    // The mesh renderer wins when both are present.
    const Ref<engine::Renderer> renderer =
        m_Renderer ? Ref<engine::Renderer>(m_Renderer) : Ref<engine::Renderer>(m_SkinnedRenderer);
    if (renderer) {
        const std::vector<Ref<engine::Material>>& slots =
            m_IsSharedMaterial ? renderer->SharedMaterials() : renderer->Materials();
        if (m_MaterialElementIndex >= 0 && static_cast<size_t>(m_MaterialElementIndex) < slots.size()) {
            m_Material = slots[static_cast<size_t>(m_MaterialElementIndex)];
        } else {
            Core::DebugUtil::Warning(Name(), " AnimateShaderParameter has no material in slot ",
                                     engine::ToString(m_MaterialElementIndex));
        }
    } else if (!m_Material && image) {
        // Reached with a shared material on an image: it is written to directly, without a copy.
        m_Material = image->GetMaterial();
    }
    // Later enablings skip SetUp, and so go on with the same material instead of copying it again.
    isSet = true;
}

void AnimateShaderParameter::SetValues(float elapsed) {
    if (!m_Material) return;
    // A duration of 0 reads the curves at their start.
    const float duration = std::max(m_AnimationDuration, MIN_DURATION);
    for (size_t i = 0; i < paramId.size(); ++i) {
        m_Material->SetFloat(paramId[i], m_ValueCurves[i].Evaluate(elapsed / duration));
    }
}

engine::Routine AnimateShaderParameter::Animate() {
    float elapsed = 0;
    m_AnimationDuration = std::max(m_AnimationDuration, MIN_DURATION);
    while (true) {
        // Takes off whole durations and keeps the rest, so a loop doesn't drift: with a duration
        // of 1, an elapsed 2.3 becomes 0.3 after two rounds.
        while (elapsed >= m_AnimationDuration) {
            elapsed -= m_AnimationDuration;
            if (!m_Loop) {
                // A frame seldom lands on the end exactly, so the final values are written
                // explicitly.
                SetValues(m_AnimationDuration);
                co_return;
            }
            // The field is public and may change during a run; at 0 the inner loop would never
            // end.
            m_AnimationDuration = std::max(m_AnimationDuration, MIN_DURATION);
        }
        SetValues(elapsed);
        // Added after the write, so the first pass shows the curves at time 0.
        elapsed += m_UseUnscaledTime ? Core::TimeScaleManager::GetRealDeltaTime() : engine::Time::DeltaTime();
        co_await engine::EndOfFrame{};
    }
}
