#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "combat/projectiles/projectile_hooks.h"
#include "combat/units/hits/hit_hooks.h"
#include "combat/units/unit_hooks.h"
#include "content/loaders/asset_loader.h"
#include "core/util/kept_typed_lists.h"
#include "engine/scene/behaviour.h"

class AbilityData;
class BaseAbilityData;
class CombatUnit;
class SOAbilityUpgrade;

/// The abilities of a unit: each ability's stat modifiers on the unit's stats, and a private copy of each of its
/// upgrade assets, which the component drives and hands the unit's hits, projectiles and revives. It restores the
/// run's abilities when the unit registers, and adds every ability the run gains. Copies are never removed while the
/// unit lives; the same ability gained twice is applied twice.
class AbilityCollectionBehaviour : public engine::Behaviour,
                                   public IInitializeUnit,
                                   public IPostInitUnit,
                                   public IHitModifier,
                                   public IProjectileTriggerSource,
                                   public IProjectileSpawned,
                                   public IHitReciever,
                                   public IOnRevive {
    QUOR_TYPE(AbilityCollectionBehaviour);

public:
    void OnInitializeUnit(CombatUnit& unit) override;
    /// Restores the template's, the run's and the loadout's abilities.
    void OnPostInitializeUnit(CombatUnit& unit) override;

    /// The ability's stat row, when it is a run ability, then its upgrades.
    void AddAbilityAndStats(const Ref<BaseAbilityData>& ability, bool resumedRun);
    /// Its upgrades alone. An upgrade that is not loaded is a developer error, and only it is left out.
    void AddAbility(const Ref<BaseAbilityData>& ability, bool resumedRun);
    /// A copy of one loaded upgrade, initialised on the unit under the upgrade's name.
    void AddUpgrade(const Ref<SOAbilityUpgrade>& asset, const std::string& name, bool resumedRun);
    const std::vector<Ref<SOAbilityUpgrade>>& Instances() const { return m_AbilityInstances; }

    void OnModifyHit(HitInstance& hit) override;
    void OnHit(HitInstance& hit) override;
    void OnRevive() override;
    void OnProjectileSpawned(Projectile2& projectile, const Ref<SOProjectileSpawnSource>& spawnSource) override;
    int TriggerPriority() const override { return 0; }
    void AddTriggers(Projectile2& projectile, std::vector<Entry>& list) override;
    std::vector<ProjectileTrigger::TriggerForList> GetTriggers() const override;
    int GetInstanceID() const override { return InstanceId(); }

    /// The copies of that kind held by the main player's collection.
    template <class T>
    static std::vector<Ref<T>> GetMainPlayerAbilities() {
        std::vector<Ref<T>> found;
        for (const Ref<SOAbilityUpgrade>& copy : MainPlayerInstances()) {
            if (Ref<T> match = Cast<T>(copy)) found.push_back(match);
        }
        return found;
    }
    template <class T>
    static bool TryGetMainPlayAbility(Ref<T>& ability) {
        for (const Ref<SOAbilityUpgrade>& copy : MainPlayerInstances()) {
            if ((ability = Cast<T>(copy))) return true;
        }
        ability = nullptr;
        return false;
    }

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void OnAbilityAdded(const Ref<AbilityData>& ability);
    std::string CopyNames() const;
    /// Every live copy that is a `T`, of those held at the start: hits and shots ask this every time, so the copies
    /// of each kind are kept until the list changes, which its count of changes tells without a look at the list.
    template <class T, class F>
    void ForEach(F&& visit) const {
        const auto copies = m_Kinds.Of<T>(m_AbilityInstances, m_InstancesStamp);
        for (const Ref<T>& copy : *copies) {
            if (copy) visit(*copy);
        }
    }
    static std::vector<Ref<SOAbilityUpgrade>> MainPlayerInstances();

    std::vector<std::string> m_DefaultAbilities;
    std::vector<Ref<SOAbilityUpgrade>> m_AbilityInstances;
    /// Goes up at every change of `m_AbilityInstances`.
    uint32_t m_InstancesStamp = 0;
    mutable Core::Util::KeptTypedLists<SOAbilityUpgrade> m_Kinds;
    Ref<CombatUnit> m_Unit;
};

namespace Services {

/// Holds every ability upgrade asset for as long as a battle lasts; the battle waits for them to load.
class AbilityLoader : public AssetLoaderDirector<SOAbilityUpgrade> {
    QUOR_TYPE(AbilityLoader);

protected:
    /// The upgrades of every run ability, in table order, then those of the loadout's abilities.
    std::vector<std::string> GetAssetNames() override;
};

} // namespace Services
