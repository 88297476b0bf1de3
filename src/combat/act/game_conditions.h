#pragma once

#include <limits>

#include "combat/act/unit_condition.h"
#include "combat/enemies/movement_state_behaviour.h"
#include "combat/stats/stat_value.h"
#include "combat/units/blocking/so_block.h"
#include "combat/units/hits/so_hit.h"
#include "data/values/so_value.h"

class BaseDirectionLambda;
class BaseFloatLambda;
class BaseUnitLambda;
class HitParams;
class HoldInputBehaviour;
class SOMoveCollision;

// The conditions of units' act graphs on the unit and on the event that reached the node. Each is false for params
// that it cannot judge.

/// Passes while the unit holds the combat action that it names.
class ButtonDownCondition : public UnitCondition {
    QUOR_TYPE(ButtonDownCondition);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    std::string ToString() const override;

protected:
    bool EvaluateParams(UnitParams& params) override;

private:
    SOCombatActionRef m_Action;
    /// Found among the unit's shared components on first use, and kept.
    Ref<HoldInputBehaviour> m_HoldInput;
};

/// Passes while nothing that `m_Collision` names stands between the unit and the target that the params carry.
class LineOfSightCondition : public UnitCondition {
    QUOR_TYPE(LineOfSightCondition);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE | ActContext::AI_TREE; }

protected:
    bool EvaluateParams(UnitParams& params) override;

private:
    Ref<SOMoveCollision> m_Collision;
};

/// Passes while nothing that `m_Collision` names stands between the unit and the one that `m_Unit` gives.
class UnitLineOfSightCondition : public UnitCondition {
    QUOR_TYPE(UnitLineOfSightCondition);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE | ActContext::AI_TREE; }
    std::string ToString() const override;

protected:
    bool EvaluateParams(UnitParams& params) override;

private:
    Ref<BaseUnitLambda> m_Unit;
    Ref<SOMoveCollision> m_Collision;
};

class UnitExistsCondition : public UnitCondition {
    QUOR_TYPE(UnitExistsCondition);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE | ActContext::AI_TREE; }
    std::string ToString() const override;

protected:
    bool EvaluateParams(UnitParams& params) override;

private:
    Ref<BaseUnitLambda> m_Unit;
};

/// Passes while the unit that `m_Unit` gives is in that movement state.
class UnitMovementStateCondition : public UnitCondition {
    QUOR_TYPE(UnitMovementStateCondition);

public:
    std::string ToString() const override;

protected:
    bool EvaluateParams(UnitParams& params) override;

private:
    Ref<BaseUnitLambda> m_Unit;
    MovementStateBehaviour::MovementStates m_State = MovementStateBehaviour::MovementStates::None;
};

/// Passes while the unit that `m_Unit` gives is seen: neither burrowing, dying nor diving, and its model shown.
class UnitShouldShowBuffFXCondition : public UnitCondition {
    QUOR_TYPE(UnitShouldShowBuffFXCondition);

public:
    std::string ToString() const override;

protected:
    bool EvaluateParams(UnitParams& params) override;

private:
    Ref<BaseUnitLambda> m_Unit;
};

/// Passes for a hit that changed the unit's armour.
class ArmourChangedCondition : public EventCondition<HitParams> {
    QUOR_TYPE(ArmourChangedCondition);

public:
    std::string ToString() const override { return "ArmourChangedCondition()"; }

protected:
    bool EvaluateParams(HitParams& params) override;
};

class HitPropertiesCondition : public EventCondition<HitParams> {
    QUOR_TYPE(HitPropertiesCondition);

public:
    enum class Operator { All, Any, None };
    std::string ToString() const override;

protected:
    bool EvaluateParams(HitParams& params) override;

private:
    Operator m_Operator = Operator::All;
    SOHitProperties m_HitProperties;
};

/// Passes for a hit with any of the results of its mask, where result r is bit r.
class HitResultCondition : public EventCondition<HitParams> {
    QUOR_TYPE(HitResultCondition);

public:
    std::string ToString() const override;

protected:
    bool EvaluateParams(HitParams& params) override;

private:
    int m_Results = 0;
};

class HitTypeCondition : public EventCondition<HitParams> {
    QUOR_TYPE(HitTypeCondition);

public:
    std::string ToString() const override;

protected:
    bool EvaluateParams(HitParams& params) override;

private:
    SOHitTypeSet m_HitType;
};

/// Compares a number that a provider gives, or a stat of the unit, with another provider, stat or constant.
class FloatCondition : public ActCondition {
    QUOR_TYPE(FloatCondition);

public:
    enum class Operator { GreaterThan, GreaterThanEquals, LessThan, LessThanEquals, Approximately };

    bool RequiresEvent() const override;
    bool Evaluate(const Ref<ActParams>& params) override;
    std::string ToString() const override;

private:
    Ref<BaseFloatLambda> m_LambdaA;
    StatValue::Unit::Float m_StatA;
    Operator m_Operator = Operator::GreaterThan;
    Ref<BaseFloatLambda> m_LambdaB;
    StatValue::Unit::Float m_StatB;
    SOFloat m_ConstantB{0};
};

/// Compares the angle between two directions with a number of degrees: the signed turn about the up axis, or with
/// `m_AbsoluteValue` the opening between them.
class AngleCondition : public ActCondition {
    QUOR_TYPE(AngleCondition);

public:
    enum class Operator { GreaterThan, LessThan, Approximately };

    bool RequiresEvent() const override;
    bool Evaluate(const Ref<ActParams>& params) override;
    std::string ToString() const override;

private:
    Ref<BaseDirectionLambda> m_From;
    Ref<BaseDirectionLambda> m_To;
    Operator m_Operator = Operator::GreaterThan;
    SOFloat m_Degrees{0};
    bool m_AbsoluteValue = false;
    /// The cosine of the degrees that the last test compared with, kept because graphs test every unit each frame
    /// and the degrees rarely change; the degrees are read afresh at each test, as a shared value may be retuned.
    mutable float m_CosineDegrees = std::numeric_limits<float>::quiet_NaN();
    mutable float m_Cosine = 1;
};
