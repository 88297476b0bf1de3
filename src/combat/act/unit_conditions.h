#pragma once

#include "combat/act/unit_condition.h"
#include "combat/stats/stat_value.h"
#include "combat/units/unit_move.h"

class MoveParams;
class SOCombatAction;

/// Passes for the combat action that it names, so an animation tree plays the node of each action.
class CombatActionCondition : public EventCondition<CombatActionParams> {
    QUOR_TYPE(CombatActionCondition);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    std::string ToString() const override;

protected:
    bool EvaluateParams(CombatActionParams& params) override;

private:
    Ref<SOCombatAction> m_Action;
};

/// Passes for a move that a graph has taken up, of any kind for `None`, else only one that carries the flag.
class MoveCondition : public EventCondition<MoveParams> {
    QUOR_TYPE(MoveCondition);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    std::string ToString() const override;

protected:
    bool EvaluateParams(MoveParams& params) override;

private:
    UnitMove::Flag m_Type = UnitMove::Flag::None;
};

/// Passes for a unit's default params, and not for those of any event.
class ResequenceCondition : public ActCondition {
public:
    bool Evaluate(const Ref<ActParams>& params) override;
};

/// Passes while the unit's current target is within reach: the two units' extents, the range and a little slack.
class InRangeCondition : public UnitCondition {
    QUOR_TYPE(InRangeCondition);

public:
    static int GetContextMask() { return ActContext::AI_TREE; }

protected:
    bool EvaluateParams(UnitParams& params) override;

private:
    StatValue::Unit::Float m_Range{2};
};
