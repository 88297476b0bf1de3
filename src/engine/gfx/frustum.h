#pragma once

#include <array>

#include "engine/base/math.h"

namespace engine {

/// The space that a view takes in, as six planes whose normals point inwards.
struct Frustum {
    /// From a matrix that leads from world space to GL's clip space.
    static Frustum FromMatrix(const Matrix4& worldToClip);

    /// True when some of the box may lie inside. A box that only reaches past a corner can pass, as culling allows.
    /// Inline, as the visibility test asks it of every renderer in every frame; all planes are tested without a
    /// branch, each lane with the plane's own sums in their order, so that the loop runs on vector lanes.
    bool Overlaps(const Bounds& bounds) const {
        int outside = 0;
        for (size_t i = 0; i < Lanes; ++i) {
            const float reach =
                m_ReachX[i] * bounds.Extents.x + m_ReachY[i] * bounds.Extents.y + m_ReachZ[i] * bounds.Extents.z;
            const float distance = m_NormalX[i] * bounds.Center.x + m_NormalY[i] * bounds.Center.y +
                                   m_NormalZ[i] * bounds.Center.z + m_Distance[i];
            outside |= static_cast<int>(distance < -reach);
        }
        return outside == 0;
    }

    /// Left, right, bottom, top, near, far.
    std::array<Plane, 6> Planes;

private:
    /// The planes laid out by part, and two more that hold every box. The reach is the planes' normals with each part
    /// made positive: a box's reach towards a plane is their dot product with its extents.
    static constexpr size_t Lanes = 8;
    alignas(32) std::array<float, Lanes> m_NormalX{};
    alignas(32) std::array<float, Lanes> m_NormalY{};
    alignas(32) std::array<float, Lanes> m_NormalZ{};
    alignas(32) std::array<float, Lanes> m_Distance{};
    alignas(32) std::array<float, Lanes> m_ReachX{};
    alignas(32) std::array<float, Lanes> m_ReachY{};
    alignas(32) std::array<float, Lanes> m_ReachZ{};
};

/// The box around a box of local space, placed by a matrix.
Bounds TransformBounds(const Matrix4& matrix, const Bounds& local);

} // namespace engine
