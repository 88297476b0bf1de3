#pragma once

#include <utility>
#include <vector>

#include "combat/projectiles/projectile_trigger.h"
#include "engine/base/ref.h"

class Projectile2;
class SOProjectileSpawnSource;

/// A component of a giver that adds triggers to the projectiles it fires. Sources run in ascending `TriggerPriority`.
class IProjectileTriggerSource : public virtual Object {
public:
    using Entry = std::pair<Ref<IProjectileTriggerSource>, ProjectileTrigger::TriggerForList>;

    virtual int TriggerPriority() const = 0;
    /// Appends (this source, an entry) for each trigger that its filters allow on this projectile.
    virtual void AddTriggers(Projectile2& projectile, std::vector<Entry>& list) = 0;
    virtual std::vector<ProjectileTrigger::TriggerForList> GetTriggers() const = 0;
    virtual int GetInstanceID() const = 0;
    /// Takes back an entry that this source added, once its flight is over. A source that keeps its copies for
    /// later flights keeps this one; by default it is destroyed.
    virtual void ReleaseTrigger(ProjectileTrigger::TriggerForList&& entry) { entry.DestroyInstance(); }
};

/// A component of a giver that hears of every projectile that the giver creates.
class IProjectileSpawned : public virtual Object {
public:
    virtual void OnProjectileSpawned(Projectile2& projectile, const Ref<SOProjectileSpawnSource>& spawnSource) = 0;
};
