#pragma once

#include "combat/enemies/ai_tree_behaviour.h"
#include "combat/enemies/movement_state_behaviour.h"
#include "combat/stats/applied_stat_mod.h"
#include "combat/stats/stat_value.h"
#include "combat/units/blocking/so_block.h"
#include "engine/base/curve.h"

class BaseDirectionLambda;
class BaseGameObjectLambda;
class BaseLocator;
class BasePositionLambda;
class BaseProcess;
class CharacterIntention;
class HitReactionBehaviour;
class KnockbackBehaviour;
class ProcessParams;
class MovementStick;
class RotateCharacterBehaviour;
class RotateCharacterJointBehaviour;
class SOStat;
class TargetingBehaviour;

// The small verbs of a unit's act trees. The scoped ones apply their effect when they start and take it back when
// they end or are interrupted; the others act once when they start.

/// Holds the intention at the priority of the process that plays its node, while that process runs.
class ActionIntentionTrack : public ParamsTrack<ProcessParams> {
    QUOR_TYPE(ActionIntentionTrack);

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnStart() override;
    bool OnUpdate(float time) override;
    void OnEnd() override;
    void OnInterrupted() override { OnEnd(); }

private:
    Ref<CharacterIntention> m_Intention;
};

class ChangeMovementStateTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(ChangeMovementStateTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    EndEventType GetEndEventType() const override { return EndEventType::NoEndEvent; }

protected:
    void OnStart() override;

private:
    MovementStateBehaviour::MovementStates m_NewState = MovementStateBehaviour::MovementStates::None;
};

/// Removes the unit, also when its node ends before the track's start.
class DestroyUnitTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(DestroyUnitTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    EndEventType GetEndEventType() const override { return EndEventType::NoEndEvent; }

protected:
    void OnStart() override;
    void OnCancelled() override { OnStart(); }
};

/// Holds the unit's behaviour tree off while it runs.
class DisableAITrack : public GOTrack {
    QUOR_TYPE(DisableAITrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }

protected:
    void OnStart() override;
    void OnEnd() override;
    void OnInterrupted() override { OnEnd(); }

private:
    Ref<AITreeBehaviour> m_AITree;
    int m_Handle = -1;
};

/// Puts the unit in its death state, which switches its hit box and movement colliders off.
class DisableCollidersTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(DisableCollidersTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    EndEventType GetEndEventType() const override { return EndEventType::NoEndEvent; }

protected:
    void OnStart() override;
};

class DisableHealthbarTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(DisableHealthbarTrack);

protected:
    void OnStart() override;
    void OnEnd() override;
    void OnInterrupted() override { OnEnd(); }
};

class DisableKnockbackTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(DisableKnockbackTrack);

protected:
    void OnStart() override;
    void OnEnd() override;
    void OnInterrupted() override { OnEnd(); }

private:
    /// The one it turned off, turned on again at the end.
    Ref<KnockbackBehaviour> m_KnockbackBehaviour;
};

class DisablePlayerIndicatorTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(DisablePlayerIndicatorTrack);

protected:
    void OnStart() override;
    void OnEnd() override;
    void OnInterrupted() override { OnEnd(); }
};

/// Turns the unit toward a direction over the track's time, so that it faces it exactly at the end.
class FaceDirectionTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(FaceDirectionTrack);

public:
    EndEventType GetEndEventType() const override { return EndEventType::PositiveEndTime; }
    /// The share of the turn left that a frame of `delta` covers with `elapsed` of `duration` gone: 1 when no time
    /// is left, so a paused frame or a track of no length never divides by nothing.
    static float RemainingShare(float delta, float duration, float elapsed);

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    bool OnUpdate(float time) override;
    void OnEnd() override;

private:
    Vector3 Direction() const;

    Ref<BaseDirectionLambda> m_Direction;
};

/// Turns one joint of the unit toward a direction: over the track's time, or at a bounded speed when it has none.
class FaceJointDirectionTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(FaceJointDirectionTrack);

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnStart() override;
    bool OnUpdate(float time) override;
    void OnEnd() override;

private:
    Ref<BaseDirectionLambda> m_Direction;
    std::string m_JointName;
    float m_DegreesPerSecond = 360;
    Ref<engine::Transform> m_TargetTransform;
    float m_Duration = 0;
    Quaternion m_FromRotation{1, 0, 0, 0};
    Quaternion m_ToRotation{1, 0, 0, 0};
    Ref<RotateCharacterJointBehaviour> m_RotateBehaviour;
};

/// The turning tracks that steer the unit's `RotateCharacterBehaviour`.
class RotateTrackBase : public UnitTrack<UnitParams> {
protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnEnd() override { StopTurning(); }
    void OnInterrupted() override { StopTurning(); }
    void StopTurning();

    Ref<RotateCharacterBehaviour> m_RotateBehaviour;
};

/// A turn relative to a locator on the unit, at an overriding speed when one is given; without one it lasts to its end
/// time.
class LocatorTurnTrack : public RotateTrackBase {
    QUOR_TYPE(LocatorTurnTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    EndEventType GetEndEventType() const override {
        return m_MaxDegreesPerSecond <= 0 ? EndEventType::PositiveEndTime : EndEventType::EndTime;
    }

protected:
    /// Takes the locator's parent transform and sets the speed override.
    void BeginTurn();
    void OnEnd() override;
    void OnInterrupted() override { OnEnd(); }

    Ref<BaseLocator> m_Locator;
    float m_MaxDegreesPerSecond = -1;
    Ref<engine::Transform> m_LocatorTransform;
};

/// Turns the player the way the stick points while it is held.
class FaceJoystickTrack : public LocatorTurnTrack {
    QUOR_TYPE(FaceJoystickTrack);

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnStart() override { BeginTurn(); }
    bool OnUpdate(float time) override;

private:
    Ref<MovementStick> m_VStick;
};

class FaceObjectTrack : public RotateTrackBase {
    QUOR_TYPE(FaceObjectTrack);

public:
    EndEventType GetEndEventType() const override { return EndEventType::PositiveEndTime; }

protected:
    void OnStart() override;

private:
    Ref<BaseGameObjectLambda> m_TargetObject;
};

/// Turns toward the params' target for the track's time.
class FaceTargetTrack : public LocatorTurnTrack {
    QUOR_TYPE(FaceTargetTrack);

protected:
    void OnStart() override;
};

/// Lets the unit turn toward the params' target for as long as it runs.
class RotateTrack : public RotateTrackBase {
    QUOR_TYPE(RotateTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }

protected:
    void OnStart() override;
};

/// A counted hold on the unit's hit reaction: hits, or only their interruptions, up to the block's priority.
class IgnoreHitsTrack : public GOTrack {
    QUOR_TYPE(IgnoreHitsTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }

protected:
    bool ForceSlave() const override { return true; }
    void OnStart() override;
    void OnEnd() override;
    void OnInterrupted() override { OnEnd(); }
    virtual void Hold(HitReactionBehaviour& reaction);
    virtual void Release(HitReactionBehaviour& reaction);

    SOBlock m_Block;
    Ref<HitReactionBehaviour> m_HitReactionBehaviour;
};

class IgnoreInterruptsTrack : public IgnoreHitsTrack {
    QUOR_TYPE(IgnoreInterruptsTrack);

protected:
    void Hold(HitReactionBehaviour& reaction) override;
    void Release(HitReactionBehaviour& reaction) override;
};

class InvisibleTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(InvisibleTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }

protected:
    void OnStart() override;
    void OnEnd() override;
    void OnInterrupted() override { OnEnd(); }
};

/// Changes a stat while it runs, with a modifier of its own; a modifier bound to another stat follows its changes.
class ModifyStatTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(ModifyStatTrack);

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnStart() override;
    void OnEnd() override;
    void OnInterrupted() override { OnEnd(); }
    bool ForceSlave() const override { return true; }
    /// The value that the modifier carries now.
    virtual float CurrentValue() const { return m_ModValue; }
    virtual void OnModifierChanged();
    void Apply();
    void Remove();

    StatValue::Unit::Float m_ModifierValue{1};
    bool m_UpdateOnModifierChanges = true;
    AppliedStatMod::ModType m_Modification = AppliedStatMod::ModType::None;
    Ref<SOStat> m_Stat;
    int m_Handle = 0;
    bool m_Applied = false;
    bool m_Subscribed = false;
    float m_ModValue = 0;
};

/// A stat change that follows a curve over the track's time.
class ModifyStatCurveTrack : public ModifyStatTrack {
    QUOR_TYPE(ModifyStatCurveTrack);

public:
    EndEventType GetEndEventType() const override { return EndEventType::PositiveEndTime; }

protected:
    void OnStart() override;
    bool OnUpdate(float time) override;
    float CurrentValue() const override { return m_ModifierCurve.Evaluate(m_CurveTime) * m_ModValue; }
    void OnModifierChanged() override;

private:
    engine::Curve m_ModifierCurve;
    float m_CurveTime = 0;
};

/// Starts a process on the unit.
class PushProcessTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(PushProcessTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE | ActContext::HIT_FX_TREE; }
    EndEventType GetEndEventType() const override { return EndEventType::NoEndEvent; }

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnStart() override;

private:
    Ref<BaseProcess> m_Process;
};

/// Keeps its node alive for a wait drawn between two numbers of frames.
class RandomWaitTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(RandomWaitTrack);

public:
    EndEventType GetEndEventType() const override { return EndEventType::NegativeEndTime; }
    float Duration() const { return m_Duration; }

protected:
    bool ForceMaster() const override { return true; }
    void OnStart() override;
    bool OnUpdate(float time) override { return time < m_Duration; }

private:
    StatValue::Unit::Float m_RandomMin{30};
    StatValue::Unit::Float m_RandomMax{30};
    float m_Duration = 0;
};

/// Slides the unit to a position over the track's time, on the axes chosen.
class RetargetUnitTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(RetargetUnitTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    EndEventType GetEndEventType() const override { return EndEventType::PositiveEndTime; }

protected:
    void OnStart() override { m_LastTime = 0; }
    bool OnUpdate(float time) override;
    void OnEnd() override;

private:
    /// The position with the chosen axes taken from `target`.
    Vector3 Mix(Vector3 position, Vector3 target, float share) const;

    Ref<BasePositionLambda> m_TargetPosition;
    bool m_TranslateX = false;
    bool m_TranslateY = false;
    bool m_TranslateZ = false;
    float m_LastTime = 0;
};

class UntargetableTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(UntargetableTrack);

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnStart() override;
    void OnEnd() override;
    void OnInterrupted() override { OnEnd(); }

private:
    Ref<TargetingBehaviour> m_Behaviour;
};
