#pragma once

#include "act/hosts/content_tree_behaviour.h"
#include "combat/units/unit_hooks.h"

// TODO(fx/animation): UnitAnimationSpeedBehaviour, which gives AnimationBehaviour2 the AnimationSpeedScale stat on each
// of its changes.

/// The content trees of a unit, which run at the unit's animation speed.
class UnitContentTreeBehaviour : public ContentTreeBehaviour, public IInitializeUnit {
    QUOR_TYPE(UnitContentTreeBehaviour);

public:
    void OnInitializeUnit(CombatUnit& unit) override;
    Ref<ActParams> CreateParams() override;
    float Speed() const override;

private:
    void OnSpeedChanged();

    Ref<CombatUnit> m_Unit;
};
