#pragma once

#include "ui/world/world_ui_object.h"

class CombatUnit;
class UnitWorldUIBehaviour;

/// A world UI object that stands over a unit: lifted by the unit's height and its world UI offset.
class UnitWorldUIObject : public WorldUIObject {
    QUOR_TYPE(UnitWorldUIObject);

public:
    /// Also what menus use to show a unit's bar.
    void Setup(const Ref<CombatUnit>& unit) {
        m_Unit = unit;
        m_LiftEdition = 0;
        Unsee();
    }
    const Ref<CombatUnit>& GetUnit() const { return m_Unit; }
    Vector3 GetOffset() const override;

protected:
    void OnTeardown() override {
        m_Unit = nullptr;
        m_LiftEdition = 0;
        Unsee();
    }
    bool FindsSubject() const override { return static_cast<bool>(m_Unit); }

    Ref<CombatUnit> m_Unit;

private:
    /// Reads the unit's world UI offset and height again unless what it kept still holds.
    void KeepLift() const;

    // What `GetOffset` adds for the unit, kept from the unit's offset behaviour and collider state so that the world
    // UI's pass need not read them in every frame: valid while `CombatUnit::WorldUIEdition` stays at `m_LiftEdition`
    // (0 for never), and added in the order that reading them afresh would. They and the flag lie in one line with
    // the unit, the flag last, so that a hit text's own fields that `GetOffset` reads follow in the same line.
    mutable uint64_t m_LiftEdition = 0;
    mutable Vector3 m_LiftOffset{0};
    mutable float m_LiftHeight = 0;

protected:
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
