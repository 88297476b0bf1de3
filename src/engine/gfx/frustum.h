#pragma once

#include <array>

#include "engine/base/math.h"

namespace engine {

/// The space that a view takes in, as six planes whose normals point inwards.
struct Frustum {
    /// From a matrix that leads from world space to GL's clip space.
    static Frustum FromMatrix(const Matrix4& worldToClip);

    /// True when some of the box may lie inside. A box that only reaches past a corner can pass, as culling allows.
    bool Overlaps(const Bounds& bounds) const;

    /// Left, right, bottom, top, near, far.
    std::array<Plane, 6> Planes;
};

/// The box around a box of local space, placed by a matrix.
Bounds TransformBounds(const Matrix4& matrix, const Bounds& local);

} // namespace engine
