#pragma once

#include "act/graph/act_params.h"

class Unit;

/// Params that concern a unit, with the target that it had when they were made.
class UnitParams : public GOParams {
public:
    // TODO(combat): make these from the unit alone, and name the unit and the target in the text form.
    UnitParams(Ref<engine::SceneObject> sceneObject, Ref<Unit> unit, Ref<Unit> target)
        : GOParams(std::move(sceneObject)), m_Unit(std::move(unit)), m_Target(std::move(target)) {}

    const Ref<Unit>& GetUnit() const { return m_Unit; }
    const Ref<Unit>& GetTarget() const { return m_Target; }
    void SetTarget(const Ref<Unit>& target) { m_Target = target; }

private:
    Ref<ActParams> Duplicate() const override { return New<UnitParams>(*this); }

    Ref<Unit> m_Unit;
    Ref<Unit> m_Target;
};
