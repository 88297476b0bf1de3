#pragma once

#include "combat/units/unit_hooks.h"
#include "engine/scene/behaviour.h"

class AnimationBehaviour2;

/// Plays a unit's animations at the pace of its act tree: its animation-speed stat quickened by its attack speed. The
/// player keeps its own speed until either stat first changes, or from the start when the unit comes with attack speed.
class UnitAnimationSpeedBehaviour : public engine::Behaviour, public IInitializeUnit {
    QUOR_TYPE(UnitAnimationSpeedBehaviour);

public:
    void OnInitializeUnit(CombatUnit& unit) override;

private:
    void OnSpeedChanged();

    Ref<CombatUnit> m_Unit;
    Ref<AnimationBehaviour2> m_Animation;
};
