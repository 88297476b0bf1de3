#pragma once

#include <vector>

#include "engine/base/ray_2d.h"

/// A circle in a plane with x to the right and y up.
struct Circle2D {
    Vector2 center;
    float radius = 0;

    Circle2D() = default;
    Circle2D(Vector2 center, float radius) : center(center), radius(radius) {}

    float sqrRadius() const { return radius * radius; }

    /// Points about `intervalLength` apart, 10,000 at most. Both ends are first moved onto the circle.
    std::vector<Vector2> GetArc(Vector2 startPoint, Vector2 endPoint, float intervalLength,
                                bool clockwise = true) const;
    /// A closed line, clockwise from the rightmost point.
    std::vector<Vector2> GetCircle(float intervalLength) const;

    /// Where the ray's whole line crosses, the farther point first. From inside it is only the way out.
    std::vector<Vector2> Intersection(const engine::Ray2D& ray) const;
    /// Circles that share their centre have none.
    std::vector<Vector2> Intersection(const Circle2D& circle) const;
};
