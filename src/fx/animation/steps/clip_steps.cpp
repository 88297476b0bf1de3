/*
 * Plays an animation clip as a UI animation step by sampling it rather than letting it run.
 * Duration turns clip length and speed into the tween's length, and each update maps the tween's
 * time back to a time in the clip. The clip is handed to the sampler at the start, which must come
 * before the updates because the sampler ignores a clip it was not given.
 */
#include "core/util/util.h"
#include "engine/anim/animation_clip.h"
#include "fx/animation/sample_animator_clip.h"
#include "ui/animation/steps/step_support.h"

using engine::SceneObject;

/// Plays a clip on the object by hand, through its clip sampler, over the clip's length at the step's speed.
class DererevAnimationClip : public DererevTween<DererevAnimationClip, DererevTweenBase> {
    QUOR_TYPE(DererevAnimationClip);

public:
    class Player : public RizevTweenPlayer<DererevAnimationClip> {
        void OnInitialize() override {
            // An existing sampler is reused, so several clip steps on one object share it. The
            // step that started last owns it, and samples from the others are ignored.
            m_Play = Target().GetComponent<Core::SampleAnimatorClip>();
            if (!m_Play) m_Play = Target().AddComponent<Core::SampleAnimatorClip>();
        }
        bool TryPlay(const Ref<IRizevContext>&) override { return static_cast<bool>(Animation().m_Clip); }
        void OnStartTween() override { m_Play->SetClip(Animation().m_Clip); }
        void OnUpdateTween(float time, float) override {
            const Ref<engine::AnimationClip>& clip = Animation().m_Clip;
            // Time is a fraction of the clip: 0.5 of a 2-second clip samples just under 1 second.
            // At time 1 the sample falls slightly short of the end, where a looping clip could
            // wrap to its first frame.
            m_Play->SampleClip(clip, (clip->Length() - Core::Util::EPSILON) * time);
        }
        void OnEndTween(bool interrupted) override {
            // The largest float lies past the end of the clip whatever its length. Without the
            // option, an interrupted clip keeps the pose of its last update.
            if (interrupted && Animation().m_CompleteOnInterupt)
                m_Play->SampleClip(Animation().m_Clip, std::numeric_limits<float>::max());
        }

        Ref<Core::SampleAnimatorClip> m_Play;
    };

    // A 3-second clip at speed 2 lasts 1.5 seconds.
    float Duration() const override { return m_Clip ? m_Clip->Length() / m_Speed : 0; }
    bool Loop() const override { return m_Loop; }
    bool UpdateBeforeStart() const override { return m_UpdateBeforeStart; }
    bool CompleteOnInterupt() const { return m_CompleteOnInterupt; }

private:
    std::string OnEditorValidate(SceneObject&) const override { return m_Clip ? "" : "The step has no clip"; }

    Ref<engine::AnimationClip> m_Clip;
    float m_Speed = 1;
    bool m_Loop = false;
    bool m_UpdateBeforeStart = false;
    bool m_CompleteOnInterupt = false;
};

QUOR_REGISTER(DererevAnimationClip) {
    QUOR_FIELDS(m_Clip, m_Speed, m_Loop, m_UpdateBeforeStart, m_CompleteOnInterupt);
}
