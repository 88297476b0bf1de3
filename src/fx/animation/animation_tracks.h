#pragma once

#include "act/graph/act_track.h"
#include "combat/act/unit_params.h"
#include "fx/animation/animation_behaviour2.h"

namespace engine {
class AnimationClip;
class Animator;
struct AnimatorStateInfo;
} // namespace engine

/// Plays a clip on the model's animation player. With a negative end time it lasts as long as its clip, unless the
/// clip loops or a later request takes its place.
class AnimationTrack : public GOTrack {
    QUOR_TYPE(AnimationTrack);

public:
    static int GetContextMask() { return ActContext::DEFAULT; }
    float EditorDisplayDuration() const override;
    Color _EditorGetColor() const override { return TrackColors::Animation; }

protected:
    bool OnInitialize(const Ref<ActParams>& actParams) override;
    void OnStart() override;
    bool OnUpdate(float time) override;
    void OnEnd() override;
    void OnInterrupted() override;

    Ref<engine::AnimationClip> m_Animation;
    float m_BlendDuration = 0;
    float m_AnimationStartTime = 0;
    float m_Speed = 1;
    bool m_RootMotion = false;
    Ref<AnimationBehaviour2> m_Behaviour;
    Ref<AnimationBehaviour2::PlayClip> m_Playable;
    /// The entry's play count when this track's play took it.
    uint32_t m_Play = 0;

    /// Whether the entry still plays what this track asked for: one handed to a later play is no longer its own.
    bool OwnsPlay() const { return m_Playable && m_Playable->m_Plays == m_Play; }
};

/// The same, logging each step with the time since the application started.
class AnimationDebugTrack : public AnimationTrack {
    QUOR_TYPE(AnimationDebugTrack);

private:
    bool OnInitialize(const Ref<ActParams>& actParams) override;
    bool TryStart(const Ref<ActParams>& params) override;
    void OnEnd() override;
    void OnInterrupted() override;

    float m_StartTimestamp = 0;
};

/// Fires an additive clip on the unit's animation player, which then runs by itself.
class AnimationAddTrack : public ParamsTrack<UnitParams> {
    QUOR_TYPE(AnimationAddTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE + ActContext::HIT_FX_TREE; }
    EndEventType GetEndEventType() const override { return EndEventType::NoEndEvent; }
    Color _EditorGetColor() const override { return TrackColors::Animation; }

private:
    bool OnInitialize(const Ref<ActParams>& actParams) override;
    void OnStart() override;

    Ref<engine::AnimationClip> m_Animation;
    float m_AnimationStartTime = 0;
    float m_BlendInDuration = 0;
    float m_Duration = -1;
    float m_BlendOutDuration = 0;
    float m_Speed = 1;
    Ref<AnimationBehaviour2> m_Behaviour;
};

/// Jitters a point in the ground plane after the late updates, while it is enabled.
class ShakeBehaviour : public engine::Behaviour {
    QUOR_TYPE(ShakeBehaviour);

public:
    float Magnitude = 1;

private:
    void LateUpdate() override;
};

/// Shakes one bone of the unit while it runs, by the unit's width.
class AnimationShakeTrack : public ParamsTrack<UnitParams> {
    QUOR_TYPE(AnimationShakeTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    Color _EditorGetColor() const override { return TrackColors::Animation; }

private:
    bool OnInitialize(const Ref<ActParams>& actParams) override;
    void OnStart() override;
    void OnEnd() override;
    void OnInterrupted() override;

    std::string m_BoneName;
    float m_Magnitude = 0.1f;
    Ref<ShakeBehaviour> m_Shake;
};

/// What components of an animator's object implement to hear its states.
class IAnimationStateChangeHandler : public virtual Object {
public:
    virtual void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                              int layerIndex) = 0;
    virtual void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                               int layerIndex) = 0;
    virtual void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                             int layerIndex) = 0;
};
