#pragma once

#include <array>

#include "engine/base/math.h"

namespace engine {

/// The space that a view takes in, as six planes whose normals point inwards.
struct Frustum {
    /// From a matrix that leads from world space to GL's clip space.
    static Frustum FromMatrix(const Matrix4& worldToClip);

    /// True when some of the box may lie inside. A box that only reaches past a corner can pass, as culling allows.
    /// Inline, as the visibility test asks it of every renderer in every frame.
    bool Overlaps(const Bounds& bounds) const {
        for (size_t i = 0; i < Planes.size(); ++i) {
            const float reach = Dot(m_AbsoluteNormals[i], bounds.Extents);
            if (Planes[i].GetDistanceToPoint(bounds.Center) < -reach) return false;
        }
        return true;
    }

    /// Left, right, bottom, top, near, far.
    std::array<Plane, 6> Planes;

private:
    /// The planes' normals with each part made positive: a box's reach towards a plane is their dot product with its
    /// extents.
    std::array<Vector3, 6> m_AbsoluteNormals{};
};

/// The box around a box of local space, placed by a matrix.
Bounds TransformBounds(const Matrix4& matrix, const Bounds& local);

} // namespace engine
