#pragma once

#include <string>
#include <vector>

#include "combat/projectiles/trigger_context.h"
#include "combat/stats/definable_so.h"

class Projectile2;
class SOProjectileSpawnSource;

/// The payload of a projectile trigger. Warheads are shared; what varies per use is in the trigger's list beside them.
class Warhead : public DefinableSO {
    QUOR_TYPE(Warhead);

public:
    static inline const SODefinableValue IS_DESTRUCTOR{"Is Destructor", true};

    /// A warhead with its values, as a trigger lists it.
    struct WarheadForList {
        QUOR_TYPE(WarheadForList);

        const Ref<Warhead>& GetWarhead() const { return m_Warhead; }
        const SODefinableValues& Values() const { return m_Values; }

        Ref<Warhead> m_Warhead;
        SODefinableValues m_Values;
    };

    /// Does the kind's work; a destructor that was deployed asks the projectile to end.
    void DeployPayload(Projectile2& projectile, const SODefinableValues& values, ProjectileTriggerContext& context,
                       const std::string& instanceID);

    /// Whether a destructor kills the projectile (its art vanishes at once) rather than stops it.
    virtual bool IsDestructorKill() const = 0;
    virtual void OnProjectilePlay(Projectile2& projectile, const SODefinableValues& values,
                                  const std::string& instanceID) {}
    virtual void OnProjectileStop(Projectile2& projectile) {}

    const Ref<SOProjectileSpawnSource>& SpawnSource() const { return m_SpawnSource; }

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;
    /// Whether the warhead counts as deployed.
    virtual bool OnDeployPayload(Projectile2& projectile, const SODefinableValues& values,
                                 ProjectileTriggerContext& context, const std::string& instanceID) = 0;

    Ref<SOProjectileSpawnSource> m_SpawnSource;
};

/// Hits the unit that the collision met, once.
class WarheadSingleHit : public Warhead {
    QUOR_TYPE(WarheadSingleHit);

public:
    static inline const SODefinableValue FX_ON_HIT{"FX On Hit", SODefinableValue::ValueType::SceneObject};

    bool IsDestructorKill() const override { return false; }

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;
    bool OnDeployPayload(Projectile2& projectile, const SODefinableValues& values, ProjectileTriggerContext& context,
                         const std::string& instanceID) override;
};
