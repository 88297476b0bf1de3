#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class AnimationClip;
class AnimationGraph;
class Animator;
class ClipPlayable;
} // namespace engine

namespace Core {

/// Poses its object from one clip at whatever time it is asked for, for the UI animation steps. It takes the place of
/// the object's animator controller: one object cannot play both.
class SampleAnimatorClip : public engine::Behaviour {
    QUOR_TYPE(SampleAnimatorClip);

public:
    /// Prepares a paused playback of the clip, evaluated only by `SampleClip`. A missing clip is ignored.
    void SetClip(const Ref<engine::AnimationClip>& clip);
    /// Poses the object at `time` seconds of the clip, when it is the one set; any other clip is ignored.
    void SampleClip(const Ref<engine::AnimationClip>& clip, float time);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Ref<engine::AnimationGraph> m_Graph;
    Ref<engine::ClipPlayable> m_Playable;
    Ref<engine::Animator> m_Animator;
    Ref<engine::AnimationClip> m_Clip;
};

} // namespace Core
