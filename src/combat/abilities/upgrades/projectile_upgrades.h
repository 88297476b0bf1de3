#pragma once

#include <vector>

#include "combat/abilities/projectile_filter.h"
#include "combat/abilities/upgrades/so_ability_upgrade.h"

class SOStatUnit;

/// Changes a stat of each projectile that the unit fires from one of the allowed spawn sources.
class SOAbilityModifyProjectileStat : public SOAbilityUpgrade, public IProjectileSpawned {
    QUOR_TYPE(SOAbilityModifyProjectileStat);

public:
    void OnProjectileSpawned(Projectile2& projectile, const Ref<SOProjectileSpawnSource>& spawnSource) override;

protected:
    /// Whether this projectile qualifies beyond its spawn source.
    virtual bool Qualifies(Projectile2&) const { return true; }

private:
    StatValue::Unit::Float m_ModifierValue{0.2f};
    AppliedStatMod::ModType m_Modifier{};
    Ref<SOStatUnit> m_Stat;
    /// An empty entry stands for a projectile with no spawn source.
    std::vector<Ref<SOProjectileSpawnSource>> m_AllowedSpawnSources{nullptr};
};

/// As its base, for projectiles that have bounced at least so often, over all their bounce kinds.
class SOAbilityModifyProjectileStatIfBounced : public SOAbilityModifyProjectileStat {
    QUOR_TYPE(SOAbilityModifyProjectileStatIfBounced);

protected:
    bool Qualifies(Projectile2& projectile) const override;

private:
    int m_RequiredBounceCount = 1;
};

/// Adds a trigger to the unit's projectiles whose tags pass its test, once per projectile.
class SOAbilityProjectileTrigger : public SOAbilityUpgrade, public IProjectileTriggerSource {
    QUOR_TYPE(SOAbilityProjectileTrigger);

public:
    using Operator = ProjectileRequirement;

    int TriggerPriority() const override { return m_TriggerPriority; }
    void AddTriggers(Projectile2& projectile, std::vector<Entry>& list) override;
    std::vector<ProjectileTrigger::TriggerForList> GetTriggers() const override { return {m_Trigger}; }
    int GetInstanceID() const override { return InstanceId(); }
    /// Keeps the copy for a later flight, so that a warm unit's shots make no new ones.
    void ReleaseTrigger(Copy&& entry) override;

private:
    void OnTerminate() override;

    Operator m_RequireProperties = Operator::All;
    SOProjectileProperties m_ProjectileProperties;
    int m_TriggerPriority = 0;
    ProjectileTrigger::TriggerForList m_Trigger;
    /// Copies of the trigger back from their flights.
    std::vector<Copy> m_FreeCopies;
};
