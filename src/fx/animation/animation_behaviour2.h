#pragma once

#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/behaviour.h"
#include "fx/animation/additve_animation_mixer.h"
#include "fx/animation/root_motion_measure.h"

namespace engine {
class AnimationClip;
class AnimationGraph;
class AnimationMixer;
class Animator;
class ClipPlayable;
} // namespace engine

/// A small correction of one joint, applied after the pose of a frame is made, by the weight of its clip.
class AnimationTweak : public virtual Object {
public:
    float Weight = 0;
    Ref<engine::Transform> Joint;

    virtual Vector3 Translation() const { return {}; }
    virtual Quaternion Rotation() const { return {1, 0, 0, 0}; }
    void Update() { OnUpdate(); }
    void Apply();

protected:
    virtual void OnUpdate() {}
};

/// Reaches its translation and rotation over a blend time.
class SimpleTweak : public AnimationTweak {
public:
    Vector3 m_Translation;
    Quaternion m_Rotation{1, 0, 0, 0};
    float m_BlendDuration = 0;
    float m_Timer = 0;

    Vector3 Translation() const override { return m_Translation * Progress(); }
    Quaternion Rotation() const override;

private:
    void OnUpdate() override;
    float Progress() const;
};

/// Plays clips on a model through a graph of its own: each request lies over the clips that play, which freeze, and
/// fades in until it is alone. It also carries the model's root motion over from one clip to the next and, on
/// request, steers the object towards a place and a facing in step with the clip's own motion.
class AnimationBehaviour2 : public engine::Behaviour {
    QUOR_TYPE(AnimationBehaviour2);

public:
    /// One clip of the player, reused by later requests for the same clip once it has left the stack.
    class PlayClip : public virtual Object {
    public:
        Ref<engine::ClipPlayable> m_Playable;
        float m_Weight = 0;
        int32_t m_Index = -1;
        float m_Speed = 1;
        /// Given through `AddTweak`; a new play of the clip clears them.
        std::vector<Ref<AnimationTweak>> m_Tweaks;
        /// Counts the plays handed this entry. An entry off the stack is handed to later plays, of its clip or of
        /// another, so whoever keeps it tells by this count whether it is still the play that it asked for.
        uint32_t m_Plays = 0;

        /// Connected to the mixer: still on the stack.
        bool IsValid() const { return m_Index >= 0; }
        std::string ToString() const;
    };

    Ref<PlayClip> Play(const Ref<engine::AnimationClip>& clip, float blendDuration, float startTime, float speed,
                       bool rootMotion);
    void SetSpeed(float speed);
    float GetSpeed() const { return m_Speed; }
    void SetRealtime(bool realtime);
    bool IsRealtime() const { return m_Realtime; }
    void AddTweak(const Ref<AnimationTweak>& tweak);
    void SetRetargetPosition(Vector3 position, float offsetRetargetDuration, float offsetRetargetStartTime);
    void SetRetargetRotation(Quaternion rotation, float rotationRetargetDuration, float rotationRetargetStartTime);
    float GetRotationRetargetProgress() const { return m_LastRotationProgress; }
    /// Seconds of the top clip; 0 before the first `Play`.
    float GetCurrentAnimationTime() const;
    void FlipDebtAxis() { m_FlipDebtAxis = true; }
    Vector3 GetRootMotionDirection() const { return m_Measured.m_RootMotionDirection; }
    float GetRootMotionDistance() const { return m_Measured.m_RootMotionDistance; }
    Vector3 GetRootMotionAxis() const { return m_Measured.m_RootMotionAxis; }
    float GetRootMotionAngle() const { return m_Measured.m_RootMotionAngle; }
    /// Its additive clips over the clips that it plays; they play once it has woken.
    Ref<AdditveAnimationMixer> AdditiveMixer() { return &m_AdditiveMixer; }
    const std::vector<Ref<PlayClip>>& Stack() const { return m_Stack; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Update() override;
    void LateUpdate() override;

    float FrameTime() const;
    /// The debt transform to reset, read by plain pointer while that is good.
    engine::Transform& DebtTransform();
    void UpdateTweaks();
    void ApplyTweaks();
    void TakeDebt(float blendDuration);
    void MeasureRootMotion(const Ref<engine::AnimationClip>& clip, bool rootMotion);
    Ref<PlayClip> EntryFor(const Ref<engine::AnimationClip>& clip);
    void RebuildMixer();
    void ApplyDebt();
    void Retarget();
    float Progress(float start, float duration, float measured, float last, const char* lacking) const;
    static float Step(float progress, float last);

    // What every frame reads comes first, so that a crowd's players touch a line or two each.
    float m_BlendDuration = -1;
    bool m_HasDebt = false;
    bool m_RetargetingTranslation = false;
    bool m_RetargetingRotation = false;
    /// Some clip was given a tweak since the late update's walk last found none, so a player without tweaks walks
    /// none of its clips.
    bool m_Tweaked = false;
    bool m_Realtime = false;
    /// The retargeting transform stands at the identity as the late update last left it: only this player moves it,
    /// so that a player that is not retargeting reads none of it.
    bool m_RetargetAtRest = false;
    Ref<engine::Transform> m_DebtTransform;
    /// `m_DebtTransform` by plain pointer, for the late update's reset: good while no object has been destroyed since
    /// it was last seen alive (`DestroyedCount` was then `m_DebtAliveAt`), so that the reset reads no lifetime.
    engine::Transform* m_DebtBone = nullptr;
    uint64_t m_DebtAliveAt = UINT64_MAX;
    Ref<engine::Transform> m_RetargetingTransform;
    Ref<engine::Transform> m_Transform;
    /// Held in the player rather than apart, so that an update that finds no additive clip reads only the player.
    AdditveAnimationMixer m_AdditiveMixer;
    // What a fade and a play read.
    std::vector<Ref<PlayClip>> m_Stack;
    std::vector<Ref<PlayClip>> m_Playables;
    Ref<engine::AnimationMixer> m_Mixer;

    Ref<engine::Transform> m_MotionRoot;
    float m_RetargetOffsetStartTime = 0;
    float m_RetargetOffsetDuration = -1;
    Quaternion m_RetargetRotation{1, 0, 0, 0};
    float m_RetargetRotationStartTime = 0;
    float m_RetargetRotationDuration = -1;
    Vector3 m_RootMotionDebt;
    Quaternion m_RotationDebt{1, 0, 0, 0};
    Vector3 m_DebtAxis = engine::Axis::Up;
    float m_DebtAngle = 0;
    RootMotionMeasure m_Measured;
    Ref<engine::AnimationGraph> m_Graph;
    Ref<engine::ClipPlayable> m_Test;
    Ref<engine::Animator> m_Animator;
    float m_Speed = 1;
    bool m_FlipDebtAxis = false;
    Vector3 m_RetargetPosition;
    float m_LastTranslationProgress = 0;
    float m_LastRotationProgress = 0;
};
