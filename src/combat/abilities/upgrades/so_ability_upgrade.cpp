/*
 * Ties an upgrade to its unit and holds the helpers that its kinds share. Initialize stores the
 * unit, the key and the resumed flag before it calls OnInitialize, so overrides can use Unit(),
 * Stats() and AbilityID() there. From that hook the kinds here add a stat modifier, refresh the
 * maximum health or register with the unit's auto shooter.
 */
#include "combat/abilities/upgrades/so_ability_upgrade.h"

#include "combat/player/world_ui/unit_world_ui_behaviour.h"
#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/shooting/auto_shooter_behaviour.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/hit_context.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/hit_location.h"
#include "combat/units/hits/so_hit.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "fx/effects/fx_manager.h"

QUOR_REGISTER(SOAbilityUpgrade) {
    type.Abstract();
    QUOR_FIELDS(m_FXOnApply);
}

QUOR_REGISTER(SOAbilityModifyStat) {
    QUOR_FIELDS(m_ModifierValue, m_Modifier, m_Stat);
}

QUOR_REGISTER(SOAbilityHP) {}

QUOR_REGISTER(SOAbilityAutoShoot) {
    QUOR_FIELDS(m_ProjectilePrefab);
}

void SOAbilityUpgrade::Initialize(CombatUnit& unit, const std::string& abilityID, bool resumedRun) {
    // Has to come before SpawnEffect, which does nothing while no unit is set.
    m_Unit = &unit;
    m_AbilityID = Concat(abilityID, "_", Name());
    m_ResumedRun = resumedRun;
    // A reviving unit gets no effect, but OnInitialize still runs for it.
    if (m_FXOnApply && !unit.IsReviving()) SpawnEffect(m_FXOnApply);
    OnInitialize();
}

Ref<AppliedStats> SOAbilityUpgrade::Stats() const {
    return m_Unit ? m_Unit->Stats() : nullptr;
}

void SOAbilityUpgrade::ApplyHitToSelf(const Ref<SOHit>& hit) const {
    if (!hit || !m_Unit) return;
    const Vector3 position = m_Unit->GetRootPosition();
    HitInstance::Apply(HitContext(*m_Unit), *m_Unit, hit, HitLocation(position, {0, 0, 0}, {0, 0, 0}));
}

void SOAbilityUpgrade::SpawnEffect(const Ref<engine::SceneObject>& effect) const {
    if (!effect || !m_Unit) return;
    const Ref<Core::FXInstance> instance =
        Core::FXManager::Spawn(effect, m_Unit->GetRootPosition(), Quaternion(), nullptr, true);
    if (instance) instance->Scale(FXScaleSource::Unit, m_Unit->GetExtents3());
}

void SOAbilityModifyStat::Apply(AppliedStats& stats) const {
    if (!m_Stat) return;
    // Read before the modifier goes on, so the modifier has no part in its own value.
    const float value = m_ModifierValue.GetValue(Ref<AppliedStats>(&stats));
    // The handle that ModifyStat returns is not kept, so this class has no means to take the
    // modifier off again.
    stats.ModifyStat(*m_Stat, m_Modifier, value, AppliedStatMod::ModSource::Ability);
}

void SOAbilityModifyStat::OnInitialize() {
    if (const Ref<AppliedStats> stats = Stats()) Apply(*stats);
}

void SOAbilityHP::OnInitialize() {
    // Works from the stats as they stand now, so upgrades that raise the maximum health must be
    // initialised before this one.
    if (Unit()) RefreshMaxHealth(*Unit());
}

void SOAbilityAutoShoot::OnInitialize() {
    if (!Unit()) return;
    if (const Ref<AutoShooterBehaviour> shooter = Unit()->GetSharedComponent<AutoShooterBehaviour>()) {
        shooter->AddAbility(this);
        return;
    }
    // Without a shooter the upgrade stays on the unit but adds no projectile; the log entry is the
    // only sign of it.
    Core::DebugUtil::Error(Name(), " SOAbilityAutoShoot.OnInitialize() ", Unit()->Name(), " has no auto shooter");
}

void RefreshMaxHealth(CombatUnit& unit) {
    // The health is updated before the display, which would otherwise be refreshed from the old
    // maximum. A unit may lack either one.
    if (const Ref<HealthBehaviour>& health = unit.GetHealth()) health->UpdateMaxHP();
    if (const Ref<UnitWorldUIBehaviour> worldUI = unit.GetSharedComponent<UnitWorldUIBehaviour>())
        worldUI->ForceUpdateHealth();
}
