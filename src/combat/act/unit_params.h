#pragma once

#include "act/graph/act_params.h"

class CombatUnit;
class Unit;

/// Params that concern a unit, with the target that it had when they were made.
class UnitParams : public GOParams {
public:
    /// On the unit's scene object, with the target of its current targeting at this moment.
    explicit UnitParams(CombatUnit& unit);
    UnitParams(Ref<engine::SceneObject> sceneObject, Ref<Unit> unit, Ref<Unit> target)
        : GOParams(std::move(sceneObject)), m_Unit(std::move(unit)), m_Target(std::move(target)) {}

    const Ref<Unit>& GetUnit() const { return m_Unit; }
    const Ref<Unit>& GetTarget() const { return m_Target; }
    void SetTarget(const Ref<Unit>& target) { m_Target = target; }
    /// "UnitParams(unit,target)", with "null" for either when missing.
    std::string ToString() const override;

protected:
    /// A unit's name for the text forms, or "null".
    static std::string NameOf(const Ref<Unit>& unit);

private:
    Ref<ActParams> Duplicate() const override { return New<UnitParams>(*this); }

    Ref<Unit> m_Unit;
    Ref<Unit> m_Target;
};

enum class LockPriority;
class SOCombatAction;

/// A unit's request that its intention locks may refuse.
class IntentionParams : public UnitParams {
public:
    /// With the unit's current target.
    IntentionParams(CombatUnit& unit, LockPriority priority);

    LockPriority GetPriority() const { return m_Priority; }
    std::string ToString() const override;

protected:
    /// "Kind(unit, target", with "null" for either when missing.
    std::string TextStart(std::string_view kind) const;

private:
    Ref<ActParams> Duplicate() const override { return New<IntentionParams>(*this); }

    LockPriority m_Priority;
};

/// A request that the unit play a combat action.
class CombatActionParams : public IntentionParams {
public:
    CombatActionParams(CombatUnit& unit, Ref<SOCombatAction> action, LockPriority priority);

    const Ref<SOCombatAction>& GetAction() const { return m_Action; }
    std::string ToString() const override;

private:
    Ref<ActParams> Duplicate() const override { return New<CombatActionParams>(*this); }

    Ref<SOCombatAction> m_Action;
};
