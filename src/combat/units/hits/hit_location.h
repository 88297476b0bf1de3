#pragma once

#include "engine/base/math.h"

class CombatUnit;

/// Where a hit landed. The hit flash and the knockback go by the normal.
struct HitLocation {
    HitLocation() = default;
    HitLocation(Vector3 origin, Vector3 direction, Vector3 normal)
        : Origin(origin), Direction(direction), Normal(normal) {}
    /// The point of the unit's model that faces the camera.
    explicit HitLocation(const CombatUnit& unit);

    Vector3 Origin{0};
    Vector3 Direction{0};
    Vector3 Normal{0};
};
