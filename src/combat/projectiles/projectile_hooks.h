#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "combat/projectiles/projectile_trigger.h"
#include "engine/base/ref.h"

class Projectile2;
class SOProjectileSpawnSource;

/// A component of a giver that adds triggers to the projectiles it fires. Sources run in ascending `TriggerPriority`.
class IProjectileTriggerSource : public virtual Object {
public:
    /// A trigger entry that a source made for one flight. It stays where it was made while the flight moves its
    /// handle around, and a source that keeps its copies gets the same one back.
    using Copy = std::unique_ptr<ProjectileTrigger::TriggerForList>;
    using Entry = std::pair<Ref<IProjectileTriggerSource>, Copy>;

    virtual int TriggerPriority() const = 0;
    /// Appends (this source, an entry) for each trigger that its filters allow on this projectile.
    virtual void AddTriggers(Projectile2& projectile, std::vector<Entry>& list) = 0;
    virtual std::vector<ProjectileTrigger::TriggerForList> GetTriggers() const = 0;
    virtual int GetInstanceID() const = 0;
    /// Takes back an entry that this source added, once its flight is over. A source that keeps its copies for
    /// later flights keeps this one; by default it is destroyed.
    virtual void ReleaseTrigger(Copy&& entry) {
        if (entry) entry->DestroyInstance();
    }
};

/// A component of a giver that hears of every projectile that the giver creates.
class IProjectileSpawned : public virtual Object {
public:
    virtual void OnProjectileSpawned(Projectile2& projectile, const Ref<SOProjectileSpawnSource>& spawnSource) = 0;
};
