#include "engine/gfx/frustum.h"

#include <cmath>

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
        frustum.m_BackX[i] = -std::abs(plane.Normal.x);
        frustum.m_BackY[i] = -std::abs(plane.Normal.y);
        frustum.m_BackZ[i] = -std::abs(plane.Normal.z);
    }
    // The spare lanes' planes hold every box: a distance of 1 with no reach.
    for (size_t i = sums.size(); i < Lanes; ++i) frustum.m_Distance[i] = 1;
    return frustum;
}

Bounds TransformBounds(const Matrix4& matrix, const Bounds& local) {
    return PlaceBox(matrix, local).ToBounds();
}

} // namespace engine
