#pragma once

#include <cmath>

#include "engine/base/math.h"

namespace engine {

/// `rotation * Axis::Forward` and `rotation * Axis::Right`, to the bit, without the products with the axes' zeros
/// that the general product works through: for a caller that turns both axes at every step. Of a finite rotation a
/// product with zero is a zero, which adds nothing to a sum that is not zero, and a sum that is zero comes out as the
/// positive zero either way once the axis is added; a rotation that is not finite takes the general product.
inline void TurnedAxes(Quaternion rotation, Vector3& forward, Vector3& right) {
    const float x = rotation.x;
    const float y = rotation.y;
    const float z = rotation.z;
    const float w = rotation.w;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(w)) [[unlikely]] {
        forward = rotation * Axis::Forward;
        right = rotation * Axis::Right;
        return;
    }
    // The terms of `v + (cross(q, v) * w + cross(q, cross(q, v))) * 2` that are not products with zero, in its order.
    forward = {0.0f + (y * w + x * z) * 2.0f, 0.0f + (-(x * w) + z * y) * 2.0f, 1.0f + (-(x * x) - y * y) * 2.0f};
    right = {1.0f + (-(y * y) - z * z) * 2.0f, 0.0f + (z * w + y * x) * 2.0f, 0.0f + (-(y * w) + x * z) * 2.0f};
}

} // namespace engine
