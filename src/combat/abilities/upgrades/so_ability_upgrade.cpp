#include "combat/abilities/upgrades/so_ability_upgrade.h"

#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/shooting/auto_shooter_behaviour.h"
#include "combat/units/combat_unit.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"

QUOR_REGISTER(SOAbilityUpgrade) {
    type.Abstract();
    QUOR_FIELDS(m_FXOnApply, m_AbilityID);
}
QUOR_REGISTER(SOAbilityAutoShoot) {
    QUOR_FIELDS(m_ProjectilePrefab);
}

void SOAbilityAutoShoot::OnInitialize() {
    if (!m_Unit) return;
    if (const Ref<AutoShooterBehaviour> shooter = m_Unit->GetSharedComponent<AutoShooterBehaviour>()) {
        shooter->AddAbility(this);
        return;
    }
    Core::DebugUtil::Error(Name(), " SOAbilityAutoShoot.OnInitialize() ", m_Unit->Name(), " has no auto shooter");
}
