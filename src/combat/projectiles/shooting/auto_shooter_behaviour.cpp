/*
 * Fires the projectiles of a unit's auto-shoot abilities on a timer. Room messages and revival
 * switch `m_Active`; `Update` counts down and passes each ability's projectile to `Shoot`, which
 * asks the targeting rules for directions. `OnInitializeUnit` has to supply the unit first, as
 * `Shoot` returns without one.
 */
#include "combat/projectiles/shooting/auto_shooter_behaviour.h"

#include "combat/abilities/upgrades/so_ability_upgrade.h"
#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/shooting/shoot_shapes.h"
#include "combat/projectiles/shooting/shoot_target.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/so_hit.h"
#include "combat/units/locators/locators.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

QUOR_REGISTER(AutoShooterBehaviour) {
    QUOR_FIELDS(m_ShootDelay, m_Locator, m_Hit, m_SpawnSource, m_Targeting);
}

void AutoShooterBehaviour::OnEnable() {
    BattleMessage::RegisterAction(BattleMessage::Type::RoomStateChanged,
                                  Bind(this, &AutoShooterBehaviour::OnRoomStateChanged));
}

void AutoShooterBehaviour::OnDisable() {
    BattleMessage::DeregisterAction(BattleMessage::Type::RoomStateChanged,
                                    Bind(this, &AutoShooterBehaviour::OnRoomStateChanged));
}

void AutoShooterBehaviour::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    // Other states leave the flag as it is.
    if (data.State == RoomStates::Active) m_Active = true;
    if (data.State == RoomStates::Teardown) m_Active = false;
}

void AutoShooterBehaviour::Update() {
    if (!m_Active || m_Abilities.empty()) return;
    if (m_ShootTimer > 0) {
        // The frame that brings the timer to zero only counts; the shots leave on the next one.
        m_ShootTimer -= engine::Time::DeltaTime();
        return;
    }
    // The loop runs over a copy, so an ability added while shots are being made cannot invalidate
    // it; it first fires a period later.
    for (const Ref<SOAbilityAutoShoot>& ability : std::vector(m_Abilities)) {
        if (ability) Shoot(ability->Projectile());
    }
    m_ShootTimer = m_ShootDelay;
}

void AutoShooterBehaviour::Shoot(const Ref<Projectile2>& projectile) {
    if (!m_Unit || !projectile) return;
    const Ref<LocatorTransform> locator =
        m_Locator ? m_Locator->GetLocator(*m_Unit) : New<LocatorTransform>(nullptr, m_Unit->GetTransform());
    const Quaternion base = engine::LookRotation(locator->Forward());
    for (const Ref<SOShootTarget>& rule : m_Targeting) {
        if (!rule) continue;
        // Read right to left: forward is turned to the locator's facing, then by the rule's
        // rotation.
        const Vector3 direction = rule->GetShootTargetDir(*locator, nullptr) * base * engine::Axis::Forward;
        Shooting::Shoot(*m_Unit, projectile, m_Hit, m_SpawnSource, direction, locator->Position(), nullptr);
    }
}
