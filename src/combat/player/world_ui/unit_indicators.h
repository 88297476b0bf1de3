#pragma once

#include "combat/player/world_ui/unit_world_ui_object.h"

/// A marker over a unit that shows while the hero aims at it. It starts hidden.
class TargetIndicatorUIObject : public UnitBehaviourWorldUIObject {
    QUOR_TYPE(TargetIndicatorUIObject);

protected:
    void OnSetup(UnitWorldUIBehaviour& behaviour) override;
};

/// A marker over a unit that content switches on and off. It starts hidden, and shows only while the unit's world UI
/// may show, so a unit whose bars a track hides loses its marker with them.
class VulnerableIndicatorUIObject : public UnitBehaviourWorldUIObject {
    QUOR_TYPE(VulnerableIndicatorUIObject);

public:
    void ShowVulnerableIndicator(bool show) { TryShow(show); }

protected:
    void OnSetup(UnitWorldUIBehaviour& behaviour) override;
};
