/*
 * Poses an object from a clip through an animation graph that runs on manual time. SetClip builds
 * the graph and a paused playable and connects them to the animator; SampleClip then moves the
 * playable and evaluates. Disabling the component drops all of it, so SetClip has to come again
 * before sampling has an effect.
 */
#include "fx/animation/sample_animator_clip.h"

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"

using namespace engine;

namespace Core {

void SampleAnimatorClip::Awake() {
    m_Animator = GetComponent<Animator>();
    if (!m_Animator) m_Animator = GetSceneObject()->AddComponent<Animator>();
    if (const Ref<AnimatorController>& controller = m_Animator->Controller()) {
        Log::Warning(Concat("SampleAnimatorClip.Awake() Rizev is stomping AnimatorController ", controller->Name(),
                            " attached to ", Name(),
                            " Animator, a GameObject cannot play an AnimatorController and a DererevAnimationClip you "
                            "must choose one system or the other"));
        m_Animator->SetController(nullptr);
    }
}

void SampleAnimatorClip::SetClip(const Ref<AnimationClip>& clip) {
    if (!clip) return;
    // The graph is shared by successive clips and made anew only after a disable or when it is no
    // longer valid. The playable is new for each clip.
    if (!m_Graph || !m_Graph->IsValid()) m_Graph = New<AnimationGraph>(AnimationTimeMode::Manual);
    m_Clip = clip;
    m_Playable = New<ClipPlayable>(clip);
    m_Playable->Pause();
    m_Graph->SetOutput(m_Animator, m_Playable);
}

void SampleAnimatorClip::SampleClip(const Ref<AnimationClip>& clip, float time) {
    // The test of m_Clip comes first because a null clip would otherwise match an unset one.
    if (!m_Clip || clip != m_Clip || !m_Graph) return;
    m_Playable->SetTime(time);
    // A step of zero applies the time just set without moving past it.
    m_Graph->Evaluate(0);
}

void SampleAnimatorClip::OnDisable() {
    if (m_Graph && m_Graph->IsValid()) m_Graph->Destroy();
    m_Graph = nullptr;
    m_Playable = nullptr;
    m_Clip = nullptr;
}

} // namespace Core

QUOR_REGISTER(Core::SampleAnimatorClip) {
    // The UI animation's clip step adds one to the object it poses.
    type.Mark(engine::MadeByCode{});
}
