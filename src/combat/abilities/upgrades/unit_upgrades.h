#pragma once

#include "act/variables/act_var_behaviour.h"
#include "combat/abilities/upgrades/event_upgrades.h"
#include "combat/processes/process_kinds.h"
#include "combat/units/hits/hit_hooks.h"
#include "data/values/so_value.h"

class BaseLocator;
class HitBox;
class SOAdditiveActTree;

/// Evaluates a hit box from the unit's root, facing its way, when a room begins.
class SOAbilityOnRoomActiveHitbox : public SOAbilityOnRoomActive {
    QUOR_TYPE(SOAbilityOnRoomActiveHitbox);

protected:
    void OnRoomActive() override;

private:
    Ref<HitBox> m_HitBox;
    Ref<SOHit> m_Hit;
};

/// Gives the unit an act graph of its own, played on top of the rest.
class SOAbilityActTree : public SOAbilityUpgrade {
    QUOR_TYPE(SOAbilityActTree);

protected:
    void OnInitialize() override;

private:
    Ref<SOAdditiveActTree> m_ActTree;
};

/// Gives the unit an act graph when it has one to give, then moves one of the unit's act variables.
class SOAbilityActVar : public SOAbilityUpgrade {
    QUOR_TYPE(SOAbilityActVar);

protected:
    void OnInitialize() override;

private:
    Ref<SOAdditiveActTree> m_ActTree;
    Ref<SOActVar> m_Var;
    SOActVar::Operator m_Operator = SOActVar::Operator::Add;
    SOInt m_Value{1};
};

/// One more mine in every cluster that the unit's mine layer lays; the first such upgrade brings the layer.
class SOAbilityProximityMine : public SOAbilityUpgrade, public MinesPassive::IMine {
    QUOR_TYPE(SOAbilityProximityMine);

public:
    Ref<engine::SceneObject> TrapPrefab() const override { return m_TrapPrefab; }

protected:
    void OnInitialize() override;

private:
    Ref<engine::SceneObject> m_TrapPrefab;
    Ref<MinesPassive> m_MinesPassive;
};

/// Puts a copy of its template on the unit, where the unit's motion root is.
class SOAbilityShield : public SOAbilityUpgrade {
    QUOR_TYPE(SOAbilityShield);

protected:
    void OnInitialize() override;

private:
    Ref<engine::SceneObject> m_ShieldPrefab;
};

/// Strikes back with a hit box from one of the unit's locators when a hit changes its health the chosen way.
class SOAbilityHitboxOnTakeHit : public SOAbilityUpgrade, public IHitReciever {
    QUOR_TYPE(SOAbilityHitboxOnTakeHit);

public:
    enum class HPChange { None = 1, Damage = 2, Heal = 4 };

    void OnHit(HitInstance& hit) override;

private:
    HPChange m_OnHPChange = HPChange::Damage;
    StatValue::Unit::Float m_Chance{1};
    Ref<BaseLocator> m_Locator;
    Ref<HitBox> m_HitBox;
    Ref<SOHit> m_Hit;
};
