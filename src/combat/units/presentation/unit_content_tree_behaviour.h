#pragma once

#include "act/hosts/content_tree_behaviour.h"
#include "combat/units/unit_hooks.h"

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
