#pragma once

#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/scene/behaviour.h"

namespace engine {
class AnimationClip;
class AnimationGraph;
class AnimationMixer;
class ClipPlayable;
} // namespace engine

/// Plays additive clips over what an animation player plays, on the inputs of its mixer after the player's own
/// layers. Each clip fades in and out on its own clock and leaves once its time has passed its end.
class AdditveAnimationMixer : public virtual Object {
public:
    struct PlayClip {
        Ref<engine::ClipPlayable> m_Playable;
        float m_BlendInDuration = 0;
        float m_BlendOutDuration = 0;
        /// The clip time at which it is removed.
        float m_Duration = 0;
        int32_t m_Index = -1;
        float m_Weight = 0;

        std::string ToString() const;
    };

    void Initialize(const Ref<engine::AnimationGraph>& graph, const Ref<engine::AnimationMixer>& mixer);
    /// A negative duration plays to the clip's end; a request that would then end before it starts is ignored.
    void Play(const Ref<engine::AnimationClip>& clip, float startTime, float fadeInDuation, float duration,
              float fadeOutDuration, float speed);
    void Update();
    /// Connects every clip again, after the player has rebuilt the mixer's inputs.
    void Reconnect();

    const std::vector<PlayClip>& Clips() const { return m_Clips; }
    std::string ToString() const;

private:
    // The clips first: a frame's update reads them, and the rest only while some play.
    std::vector<PlayClip> m_Clips;
    Ref<engine::AnimationGraph> m_Graph;
    Ref<engine::AnimationMixer> m_Mixer;
};

/// Tries additive layering by hand: a main clip with an additive clip over it, the additive weight set in the scene.
class AdditiveAnimationTest : public engine::Behaviour {
    QUOR_TYPE(AdditiveAnimationTest);

public:
    const Ref<engine::AnimationGraph>& Graph() const { return m_Graph; }
    const Ref<engine::AnimationMixer>& Mixer() const { return m_Mixer; }

private:
    void Start() override;
    void Update() override;
    void OnDisable() override;

    Ref<engine::AnimationClip> m_MainClip;
    Ref<engine::AnimationClip> m_AddClip;
    float m_Weight = 0;
    Ref<engine::AnimationGraph> m_Graph;
    Ref<engine::AnimationMixer> m_Mixer;
    Ref<engine::AnimationMixer> m_AddMixer;
};
