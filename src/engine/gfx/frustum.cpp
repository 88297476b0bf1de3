#include "engine/gfx/frustum.h"

#include <cmath>

#include "engine/base/lanes.h"

namespace engine {

Frustum Frustum::FromMatrix(const Matrix4& worldToClip) {
    // Each plane is the last row of the matrix plus or minus one of the others; glm stores columns.
    const auto row = [&](int index) {
        return Vector4(worldToClip[0][index], worldToClip[1][index], worldToClip[2][index], worldToClip[3][index]);
    };
    const Vector4 w = row(3);
    const std::array<Vector4, 6> sums{w + row(0), w - row(0), w + row(1), w - row(1), w + row(2), w - row(2)};
    Frustum frustum;
    for (size_t i = 0; i < sums.size(); ++i) {
        const Vector3 normal(sums[i]);
        const float length = Magnitude(normal);
        frustum.Planes[i].Normal = length > 0 ? normal / length : normal;
        frustum.Planes[i].Distance = length > 0 ? sums[i].w / length : sums[i].w;
        const Plane& plane = frustum.Planes[i];
        frustum.m_NormalX[i] = plane.Normal.x;
        frustum.m_NormalY[i] = plane.Normal.y;
        frustum.m_NormalZ[i] = plane.Normal.z;
        frustum.m_Distance[i] = plane.Distance;
        frustum.m_ReachX[i] = std::abs(plane.Normal.x);
        frustum.m_ReachY[i] = std::abs(plane.Normal.y);
        frustum.m_ReachZ[i] = std::abs(plane.Normal.z);
    }
    // The spare lanes' planes hold every box: a distance of 1 with no reach.
    for (size_t i = sums.size(); i < Lanes; ++i) frustum.m_Distance[i] = 1;
    return frustum;
}

Bounds TransformBounds(const Matrix4& matrix, const Bounds& local) {
    // glm's steps, with the columns worked on as lanes: the centre is (m0 x + m1 y) + (m2 z + m3), and the extents
    // the columns' magnitudes summed from zero in the order of the axes. A placement's matrix leaves w at 1, and the
    // division by it can go.
    const Float4 column0 = Lanes(matrix[0]);
    const Float4 column1 = Lanes(matrix[1]);
    const Float4 column2 = Lanes(matrix[2]);
    const Float4 column3 = Lanes(matrix[3]);
    const Vector3 c = local.Center;
    // One operation a statement, as in glm, so that no product is fused with a sum where the other is not.
    const Float4 x = column0 * Splat(c.x);
    const Float4 y = column1 * Splat(c.y);
    const Float4 z = column2 * Splat(c.z);
    const Float4 w = column3 * Splat(1);
    const Float4 near = x + y;
    const Float4 far = z + w;
    const Float4 placed = near + far;
    const Vector3 e = local.Extents;
    const Float4 reachX = Abs(column0) * Splat(e.x);
    const Float4 reachY = Abs(column1) * Splat(e.y);
    const Float4 reachZ = Abs(column2) * Splat(e.z);
    Float4 extents = Splat(0) + reachX;
    extents += reachY;
    extents += reachZ;
    Bounds world;
    world.Center = placed[3] == 1 ? ToVector3(placed) : MultiplyPoint(matrix, c);
    world.Extents = ToVector3(extents);
    return world;
}

} // namespace engine
