#pragma once

#include "combat/stats/definable_so.h"
#include "core/util/assets/so_cache_name.h"
#include "core/util/assets/so_set.h"

class Projectile2;

/// The base of a projectile's configurable parts (motions, motion mutators, shapes), which each pooled projectile
/// clones once and sets up for each of its flights.
class ProjectileSO : public DefinableSO {
    QUOR_TYPE(ProjectileSO);

public:
    virtual void Initialize(Projectile2& projectile, const SODefinableValues& values) = 0;
};

/// A tag that ability and affix filters test on a projectile.
class SOProjectileProperty : public Core::SOCacheName {
    QUOR_TYPE(SOProjectileProperty);
};

/// The tags of a projectile template.
class SOProjectileProperties : public Core::SOSet<SOProjectileProperty> {
    QUOR_TYPE(SOProjectileProperties);
};

/// Where a projectile was spawned from, as the giver's spawn listeners hear it.
class SOProjectileSpawnSource : public Core::SOCacheName {
    QUOR_TYPE(SOProjectileSpawnSource);
};
