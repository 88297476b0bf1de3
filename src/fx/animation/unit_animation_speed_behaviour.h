#pragma once

#include "combat/units/unit_hooks.h"
#include "engine/scene/behaviour.h"

class AnimationBehaviour2;

/// Plays a unit's animations at its animation-speed stat. The player keeps its own speed until the stat first changes.
class UnitAnimationSpeedBehaviour : public engine::Behaviour, public IInitializeUnit {
    QUOR_TYPE(UnitAnimationSpeedBehaviour);

public:
    void OnInitializeUnit(CombatUnit& unit) override;

private:
    void OnSpeedChanged();

    Ref<CombatUnit> m_Unit;
    Ref<AnimationBehaviour2> m_Animation;
};
