#pragma once

#include "combat/projectiles/projectile_hooks.h"
#include "combat/projectiles/projectile_so.h"

/// How a trigger source tests a projectile's tags against its own set.
enum class ProjectileRequirement { All = 0, Any = 1, None = 2 };

namespace ProjectileFilter {

/// `All`: the projectile has every tag of the set (an empty set passes); `Any`: at least one; `None`: none of them.
bool Passes(ProjectileRequirement requirement, const SOProjectileProperties& projectile,
            const SOProjectileProperties& required);

/// Whether the list holds an entry from the source with this instance id.
bool HasEntryFrom(const std::vector<IProjectileTriggerSource::Entry>& list, int instanceID);

} // namespace ProjectileFilter
