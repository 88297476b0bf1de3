#pragma once

#include <map>
#include <string>
#include <vector>

#include "combat/projectiles/warhead.h"

class CombatUnit;
class HitInstance;
class ItemGateLock;
class ProjectileContext;
class SOHit;

/// Hits every unit that the update found, at each unit's own position.
class WarheadBasicHit : public Warhead {
    QUOR_TYPE(WarheadBasicHit);

public:
    static inline const SODefinableValue FX_ON_HIT{"FX On Hit", SODefinableValue::ValueType::SceneObject};

    bool IsDestructorKill() const override { return false; }

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;
    bool OnDeployPayload(Projectile2& projectile, const SODefinableValues& values, ProjectileTriggerContext& context,
                         const std::string& instanceID) override;
};

/// Shows an effect where the collision was, and does nothing else; without a collision it shows nothing.
class WarheadEmpty : public Warhead {
    QUOR_TYPE(WarheadEmpty);

public:
    static inline const SODefinableValue FX{"FX On Trigger", SODefinableValue::ValueType::SceneObject};

    bool IsDestructorKill() const override { return false; }

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;
    bool OnDeployPayload(Projectile2& projectile, const SODefinableValues& values, ProjectileTriggerContext& context,
                         const std::string& instanceID) override;
};

/// Evaluates a hit box where the projectile is, along its flattened forward.
class WarheadHitBox : public Warhead {
    QUOR_TYPE(WarheadHitBox);

public:
    static inline const SODefinableValue HIT{"Hit", SODefinableValue::ValueType::DataAsset};
    static inline const SODefinableValue HIT_BOX{"Hit Box", SODefinableValue::ValueType::DataAsset};

    bool IsDestructorKill() const override { return false; }

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;
    bool OnDeployPayload(Projectile2& projectile, const SODefinableValues& values, ProjectileTriggerContext& context,
                         const std::string& instanceID) override;
};

/// Sends a copy of the projectile off the surface it met, while the trigger's budget of bounces lasts for the whole
/// chain of copies.
class WarheadBounce : public Warhead {
    QUOR_TYPE(WarheadBounce);

public:
    static inline const SODefinableValue BOUNCE_COUNT{"BounceCount", 1};

    bool IsDestructorKill() const override { return true; }
    void OnProjectilePlay(Projectile2& projectile, const SODefinableValues& values,
                          const std::string& instanceID) override;
    int GetBounceCount(Projectile2& projectile, const SODefinableValues& values) const;
    bool HasRemainingBounces(Projectile2& projectile, const std::string& instanceID) const;

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;
    bool OnDeployPayload(Projectile2& projectile, const SODefinableValues& values, ProjectileTriggerContext& context,
                         const std::string& instanceID) override;
};

/// Sends a weaker copy on through the first unit hit, as often as its count allows.
class WarheadPierce : public Warhead {
    QUOR_TYPE(WarheadPierce);

public:
    static inline const SODefinableValue PIERCE_COUNT{"Pierce Count", 1};
    static inline const SODefinableValue DAMAGE_SCALE{"Damage Scale", -0.5f};
    static inline const SODefinableValue KEEP_TARGET{"Keep Target", false};

    bool IsDestructorKill() const override { return true; }

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;
    bool OnDeployPayload(Projectile2& projectile, const SODefinableValues& values, ProjectileTriggerContext& context,
                         const std::string& instanceID) override;
};

/// Sends weaker copies from the unit hit on to the nearest other enemies in reach, never to one hit on the way.
class WarheadRicochet : public Warhead {
    QUOR_TYPE(WarheadRicochet);

public:
    static inline const SODefinableValue PROJECTILE_COUNT{"Projectile Count", 1};
    static inline const SODefinableValue RICOCHET_COUNT{"Ricochet Count", 3};
    static inline const SODefinableValue MAX_DISTANCE{"Max Distance", 5.0f};
    static inline const SODefinableValue DAMAGE_SCALE{"Damage Scale", -0.5f};

    bool IsDestructorKill() const override { return false; }
    /// Whether any copy was made.
    bool PerformRicochet(const Ref<SOHit>& hit, CombatUnit& taker, const Ref<Projectile2>& projectile,
                         const ProjectileContext& context, const SODefinableValues& values, int spawnCount,
                         float reach);

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;
    bool OnDeployPayload(Projectile2& projectile, const SODefinableValues& values, ProjectileTriggerContext& context,
                         const std::string& instanceID) override;
};

/// Sends a projectile back to the giver.
class WarheadBoomerang : public Warhead {
    QUOR_TYPE(WarheadBoomerang);

public:
    static inline const SODefinableValue RETURN_PROJ{"Return Projectile", SODefinableValue::ValueType::SceneObject};
    static inline const SODefinableValue RETURN_HIT{"Return Hit", SODefinableValue::ValueType::DataAsset};

    bool IsDestructorKill() const override { return false; }

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;
    bool OnDeployPayload(Projectile2& projectile, const SODefinableValues& values, ProjectileTriggerContext& context,
                         const std::string& instanceID) override;
};

/// Fans projectiles out evenly over an arc from where the collision trigger met something. A single projectile
/// leaves along the base direction.
class WarheadNova : public Warhead {
    QUOR_TYPE(WarheadNova);

public:
    static inline const SODefinableValue NOVA_PROJECTILE{"NovaProjectile", SODefinableValue::ValueType::SceneObject};
    static inline const SODefinableValue PROJECTILE_COUNT{"ProjectileCount", 5};
    static inline const SODefinableValue SPAWN_ARC{"SpawnArc", 180.0f};
    static inline const SODefinableValue PROJECTILE_HEIGHT{"ProjectileHeight", -1.0f};
    static inline const SODefinableValue USE_HIT_NORMAL{"UseHitNormal", false};

    bool IsDestructorKill() const override { return false; }

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;
    bool OnDeployPayload(Projectile2& projectile, const SODefinableValues& values, ProjectileTriggerContext& context,
                         const std::string& instanceID) override;
};

/// A pickup flying to the hero: collected when loot may be. Each flight holds the room's gate shut until it is
/// collected or ends, so that the room waits for every pickup still on its way.
class WarheadItem : public Warhead {
    QUOR_TYPE(WarheadItem);

public:
    static inline const SODefinableValue FX_ON_HIT{"FX On Hit", SODefinableValue::ValueType::SceneObject};
    static inline const SODefinableValue FX_ON_BODY{"FX On Body", SODefinableValue::ValueType::SceneObject};

    bool IsDestructorKill() const override { return false; }
    void OnProjectilePlay(Projectile2& projectile, const SODefinableValues& values,
                          const std::string& instanceID) override;
    void OnProjectileStop(Projectile2& projectile) override { RemoveLock(projectile); }
    void SetLock(Projectile2& projectile);
    void RemoveLock(Projectile2& projectile);
    /// The flights that hold a lock now.
    int LockCount() const { return static_cast<int>(m_Locks.size()); }

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;
    bool OnDeployPayload(Projectile2& projectile, const SODefinableValues& values, ProjectileTriggerContext& context,
                         const std::string& instanceID) override;

private:
    /// By the flight's projectile.
    std::map<int, Ref<ItemGateLock>> m_Locks;
};

/// Leaves a trap on the floor where the collision trigger met something.
class WarheadDeployTrap : public Warhead {
    QUOR_TYPE(WarheadDeployTrap);

public:
    static inline const SODefinableValue TRAP{"Trap Prefab", SODefinableValue::ValueType::SceneObject};

    bool IsDestructorKill() const override { return false; }

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;
    bool OnDeployPayload(Projectile2& projectile, const SODefinableValues& values, ProjectileTriggerContext& context,
                         const std::string& instanceID) override;
};
