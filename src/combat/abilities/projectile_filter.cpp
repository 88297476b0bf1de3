/*
 * Compares a projectile's properties with a required set, and searches a trigger list for the
 * instance id of an entry's source.
 */
#include "combat/abilities/projectile_filter.h"

#include <algorithm>

#include "engine/reflect/register.h"

QUOR_ENUM(ProjectileRequirement, All, Any, None);

namespace ProjectileFilter {

bool Passes(ProjectileRequirement requirement, const SOProjectileProperties& projectile,
            const SOProjectileProperties& required) {
    switch (requirement) {
        case ProjectileRequirement::All: return projectile.ContainsAll(required);
        case ProjectileRequirement::Any: return projectile.ContainsAny(required);
        case ProjectileRequirement::None: return !projectile.ContainsAny(required);
    }
    // Reached only by a value outside the three enumerators, which lets no projectile through.
    return false;
}

bool HasEntryFrom(const std::vector<IProjectileTriggerSource::Entry>& list, int instanceID) {
    return std::ranges::any_of(list, [instanceID](const IProjectileTriggerSource::Entry& entry) {
        // An entry with a null source matches no id.
        return entry.first && entry.first->GetInstanceID() == instanceID;
    });
}

} // namespace ProjectileFilter
