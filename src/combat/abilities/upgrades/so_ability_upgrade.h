#pragma once

#include <string>

#include "engine/scene/asset.h"

class CombatUnit;
class Projectile2;

namespace engine {
class SceneObject;
}

/// The work of a picked ability on its unit. The unit's ability collection clones the asset, gives the clone its
/// unit and initialises it, and keeps it for as long as the unit lives.
class SOAbilityUpgrade : public engine::DataAsset {
    QUOR_TYPE(SOAbilityUpgrade);

public:
    virtual void OnInitialize() {}
    virtual void OnTerminate() {}
    virtual void OnUpdate() {}

    const Ref<CombatUnit>& Unit() const { return m_Unit; }
    void SetUnit(const Ref<CombatUnit>& unit) { m_Unit = unit; }
    const std::string& AbilityID() const { return m_AbilityID; }
    void SetAbilityID(std::string id) { m_AbilityID = std::move(id); }
    bool ResumedRun() const { return m_ResumedRun; }
    void SetResumedRun(bool resumed) { m_ResumedRun = resumed; }

protected:
    Ref<engine::SceneObject> m_FXOnApply;
    Ref<CombatUnit> m_Unit;
    std::string m_AbilityID;
    bool m_ResumedRun = false;
};

/// Gives the unit's turret one more projectile to fire each period.
class SOAbilityAutoShoot : public SOAbilityUpgrade {
    QUOR_TYPE(SOAbilityAutoShoot);

public:
    void OnInitialize() override;

    const Ref<Projectile2>& Projectile() const { return m_ProjectilePrefab; }
    void SetProjectile(const Ref<Projectile2>& projectile) { m_ProjectilePrefab = projectile; }

private:
    Ref<Projectile2> m_ProjectilePrefab;
};
