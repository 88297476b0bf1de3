#pragma once

#include "ui/world/world_ui_object.h"

class CombatUnit;
class UnitWorldUIBehaviour;

/// A world UI object that stands over a unit: lifted by the unit's height and its world UI offset.
class UnitWorldUIObject : public WorldUIObject {
    QUOR_TYPE(UnitWorldUIObject);

public:
    /// Also what menus use to show a unit's bar.
    void Setup(const Ref<CombatUnit>& unit) { m_Unit = unit; }
    const Ref<CombatUnit>& GetUnit() const { return m_Unit; }
    Vector3 GetOffset() const override;

protected:
    void OnTeardown() override { m_Unit = nullptr; }

    Ref<CombatUnit> m_Unit;
    /// Raise it by the unit's height.
    bool m_Floating = true;
};

/// A unit's element that its `UnitWorldUIBehaviour` owns. Its scene object is active exactly while its own logic
/// wants it shown and the unit's world UI allows it.
class UnitBehaviourWorldUIObject : public UnitWorldUIObject {
    QUOR_TYPE(UnitBehaviourWorldUIObject);

public:
    using UnitWorldUIObject::Setup;
    void Setup(UnitWorldUIBehaviour& behaviour);
    void SetCanShow(bool canShow);
    void TryShow(bool show);

protected:
    virtual void OnSetup(UnitWorldUIBehaviour& behaviour) {}

private:
    void ApplyShown();

    bool m_CanShow = true;
    bool m_Show = true;
};

/// What shows a unit's health and armour, as fractions of 0 to 1.
class IHealthBarUIObject : public virtual Object {
public:
    virtual void UpdateHealth(float percent, float armourPercent) = 0;
};
