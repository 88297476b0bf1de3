#pragma once

#include <vector>

#include "combat/units/unit_hooks.h"
#include "engine/scene/behaviour.h"
#include "run/battle_message.h"

class BaseLocator;
class CombatUnit;
class Projectile2;
class SOAbilityAutoShoot;
class SOHit;
class SOProjectileSpawnSource;
class SOShootTarget;

/// A turret on a unit: while its room is active it fires each auto-shoot ability's projectile once a period, one shot
/// for each of its aiming rules. Without rules it fires nothing.
class AutoShooterBehaviour : public engine::Behaviour, public IInitializeUnit, public IOnRevive {
    QUOR_TYPE(AutoShooterBehaviour);

public:
    void OnInitializeUnit(CombatUnit& unit) override { m_Unit = &unit; }
    void OnRevive() override { m_Active = true; }

    void AddAbility(const Ref<SOAbilityAutoShoot>& ability) { m_Abilities.push_back(ability); }
    const std::vector<Ref<SOAbilityAutoShoot>>& Abilities() const { return m_Abilities; }
    bool Active() const { return m_Active; }

    void SetHit(const Ref<SOHit>& hit) { m_Hit = hit; }
    void SetTargeting(std::vector<Ref<SOShootTarget>> targeting) { m_Targeting = std::move(targeting); }
    void SetShootDelay(float seconds) { m_ShootDelay = seconds; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
    void Shoot(const Ref<Projectile2>& projectile);

    float m_ShootDelay = 0.5f;
    Ref<BaseLocator> m_Locator;
    Ref<SOHit> m_Hit;
    Ref<SOProjectileSpawnSource> m_SpawnSource;
    std::vector<Ref<SOShootTarget>> m_Targeting;
    Ref<CombatUnit> m_Unit;
    std::vector<Ref<SOAbilityAutoShoot>> m_Abilities;
    float m_ShootTimer = 0;
    bool m_Active = false;
};
