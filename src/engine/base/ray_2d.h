#pragma once

#include "engine/base/math.h"

namespace engine {

/// A half-line in the plane, with a direction of length one.
struct Ray2D {
    Vector2 Origin;
    Vector2 Direction{1, 0};

    Ray2D() = default;
    Ray2D(Vector2 origin, Vector2 direction) : Origin(origin), Direction(Normalized(direction)) {}
    Vector2 GetPoint(float distance) const { return Origin + Direction * distance; }
};

} // namespace engine
