/*
 * Declares a clip player that is driven by one call and finished over the following frames.
 * PlayClip picks the main entry and resets the retargeting state; the setters and AddTweak then
 * act on that entry until the next play. The engine's animation types are forward declared, since
 * the class holds them through Ref.
 */
#pragma once

#include <vector>

#include "combat/units/unit_hooks.h"
#include "engine/base/math.h"
#include "engine/scene/behaviour.h"
#include "fx/animation/animation_behaviour2.h"

namespace engine {
class AnimationClip;
class AnimationGraph;
class AnimationMixer;
class Animator;
class ClipPlayable;
} // namespace engine

/// A plainer player than `AnimationBehaviour2`: clips cross-fade on one weighted mixer, the new one rising as the
/// others fall, with no additive clips, speed factor or real time. When a clip with root motion is replaced, its
/// travel becomes the object's.
class AnimationBehaviour : public engine::Behaviour, public IInitializeUnit {
    QUOR_TYPE(AnimationBehaviour);

public:
    class Playable : public virtual Object {
    public:
        Ref<engine::ClipPlayable> m_Playable;
        // Runs from 0 to 1 and is copied to the mixer input, so the two have to change together.
        float m_Weight = 0;
        std::vector<Ref<AnimationTweak>> m_Tweaks;

        /// It still adds to the pose.
        bool IsValid() const;
    };

    // Returns null without a clip, or before Awake has made the graph. A later play of the same
    // clip may restart the returned entry once it has faded out.
    Ref<Playable> PlayClip(const Ref<engine::AnimationClip>& clip, float blendDuration, float startTime, float speed,
                           bool rootMotion);
    void SetRetargetOffset(float distance, float offsetRetargetDuration, float offsetRetargetStartTime);
    void SetRetargetRotation(Vector3 targetFacing, float rotationRetargetDuration, float rotationRetargetStartTime);
    void Retarget(Vector3 direction, float distance, float offsetRetargetDuration, float offsetRetargetStartTime,
                  float rotationRetargetDuration, float rotationRetargetStartTime);
    void AddTweak(const Ref<AnimationTweak>& tweak);
    Vector3 GetRootMotionDirection() const { return m_Measured.m_RootMotionDirection; }
    float GetRootMotionDistance() const { return m_Measured.m_RootMotionDistance; }
    Vector3 GetRootMotionAxis() const { return m_Measured.m_RootMotionAxis; }
    float GetRootMotionAngle() const { return m_Measured.m_RootMotionAngle; }
    const std::vector<Ref<Playable>>& Playables() const { return m_Playables; }

    void OnInitializeUnit(CombatUnit& unit) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Update() override;
    void LateUpdate() override;
    void MeasureRootMotion(const Ref<engine::AnimationClip>& clip, bool rootMotion);
    float CurrentTime() const;

    Ref<engine::Transform> m_DebtTransform;
    // Stays null when the animator sits on the object itself.
    Ref<engine::Transform> m_RetargetingTransform;
    Ref<engine::Transform> m_MotionRoot;
    Vector3 m_RetargetOffset;
    float m_RetargetOffsetStartTime = 0;
    // Zero or less makes progress follow the clip's own travel instead of its time.
    float m_RetargetOffsetDuration = -1;
    Quaternion m_RetargetRotation{1, 0, 0, 0};
    float m_RetargetRotationStartTime = 0;
    float m_RetargetRotationDuration = -1;
    // In the model's frame, pointing from the motion root back to the model root.
    Vector3 m_RootMotionDebt;
    Quaternion m_RotationDebt{1, 0, 0, 0};
    RootMotionMeasure m_Measured;
    bool m_RootMotion = false;
    bool m_HasDebt = false;
    Ref<engine::AnimationGraph> m_Graph;
    Ref<engine::AnimationMixer> m_Mixer;
    Ref<engine::ClipPlayable> m_Test;
    std::vector<Ref<Playable>> m_Playables;
    // Also the main clip's mixer input; -1 until the first play.
    int32_t m_MainIndex = -1;
    // Time left in the fade, counted down by Update.
    float m_BlendDuration = -1;
    Ref<engine::Animator> m_Animator;
};
