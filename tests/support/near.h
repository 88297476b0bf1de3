/*
 * Lets gMock assertions compare engine vectors and rotations within a tolerance.
 */
#pragma once

#include <gmock/gmock.h>

#include "engine/base/format.h"
#include "engine/base/math.h"

namespace test {

/// `EXPECT_THAT(point, Near(Vector3(1, 2, 3)))`, for any vector or rotation.
MATCHER_P(Near, expected, "is near " + engine::ToString(expected, "F4")) {
    *result_listener << engine::ToString(arg, "F4");
    // MATCHER_P deduces `expected_type` from `expected`; the branch is chosen at compile time.
    if constexpr (std::is_same_v<expected_type, Quaternion>) {
        return engine::Angle(arg, expected) < 0.05f;
    } else {
        return glm::distance(arg, expected) < 0.001f;
    }
}

} // namespace test
