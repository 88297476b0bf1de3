#pragma once

#include <string>

#include "combat/stats/applied_stat_mod.h"
#include "combat/stats/stat_value.h"
#include "engine/scene/asset.h"

class AppliedStats;
class CombatUnit;
class Projectile2;
class SOHit;
class SOHitEffect;

namespace engine {
class SceneObject;
}

/// The work of an ability on the unit that gained it. The unit's ability collection keeps a private copy of each
/// upgrade asset that an ability names, initialises it once, drives it every frame and terminates it once when the
/// unit goes. A kind may also be a hit modifier, hit receiver, revive hook or projectile hook; the collection passes
/// those calls on.
class SOAbilityUpgrade : public engine::DataAsset {
    QUOR_TYPE(SOAbilityUpgrade);

public:
    /// `abilityID` is the ability's asset name; a resumed run has applied one-off effects before.
    void Initialize(CombatUnit& unit, const std::string& abilityID, bool resumedRun);
    void Terminate() { OnTerminate(); }
    void Update() { OnUpdate(); }

    const Ref<CombatUnit>& Unit() const { return m_Unit; }
    /// The ability's name and this upgrade's, joined by "_": the key of its stored state.
    const std::string& AbilityID() const { return m_AbilityID; }
    bool ResumedRun() const { return m_ResumedRun; }

protected:
    virtual void OnInitialize() {}
    virtual void OnTerminate() {}
    virtual void OnUpdate() {}

    /// The unit's live stats.
    Ref<AppliedStats> Stats() const;
    /// A hit from the unit to itself, at its own position.
    void ApplyHitToSelf(const Ref<SOHit>& hit) const;
    /// The effect at the unit's root, scaled to the unit.
    void SpawnEffect(const Ref<engine::SceneObject>& effect) const;

    Ref<engine::SceneObject> m_FXOnApply;

private:
    Ref<CombatUnit> m_Unit;
    std::string m_AbilityID;
    bool m_ResumedRun = false;
};

/// Adds one stat modifier to the unit when it gains the ability.
class SOAbilityModifyStat : public SOAbilityUpgrade {
    QUOR_TYPE(SOAbilityModifyStat);

public:
    /// Adds the modifier, its value read from `stats`, to those stats. A menu previews an offer this way on a copy.
    void Apply(AppliedStats& stats) const;

protected:
    void OnInitialize() override;

    StatValue::Unit::Float m_ModifierValue{0.2f};
    AppliedStatMod::ModType m_Modifier{};
    Ref<SOStatUnit> m_Stat;
};

/// Makes the unit's maximum health follow its stats again, once its other upgrades have changed them.
class SOAbilityHP : public SOAbilityUpgrade {
    QUOR_TYPE(SOAbilityHP);

protected:
    void OnInitialize() override;
};

/// Gives the unit's turret one more projectile to fire each period.
class SOAbilityAutoShoot : public SOAbilityUpgrade {
    QUOR_TYPE(SOAbilityAutoShoot);

public:
    const Ref<Projectile2>& Projectile() const { return m_ProjectilePrefab; }
    void SetProjectile(const Ref<Projectile2>& projectile) { m_ProjectilePrefab = projectile; }

protected:
    void OnInitialize() override;

private:
    Ref<Projectile2> m_ProjectilePrefab;
};

/// Refreshes the unit's maximum health from its stats, keeping the fraction it has.
void RefreshMaxHealth(CombatUnit& unit);
