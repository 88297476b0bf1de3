/*
 * Compares the two axes that TurnedAxes fills in with the plain products of rotation and axis, bit
 * for bit. Random, hand-picked and non-finite rotations pass through one helper, which prints the
 * rotation's components when a bit differs.
 */
#include "engine/base/rotation_axes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/base/random.h"

namespace engine {
namespace {

/// The bits of each component, so that a zero's sign and a NaN's pattern count.
std::vector<uint32_t> Bits(Vector3 v) {
    // Comparing floats would take 0.0 and -0.0 for equal and a NaN for unequal to itself;
    // comparing bits does neither.
    return {std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z)};
}

void ExpectGeneralProducts(Quaternion rotation) {
    Vector3 forward;
    Vector3 right;
    TurnedAxes(rotation, forward, right);
    EXPECT_EQ(Bits(forward), Bits(rotation * Axis::Forward))
        << rotation.x << " " << rotation.y << " " << rotation.z << " " << rotation.w;
    EXPECT_EQ(Bits(right), Bits(rotation * Axis::Right))
        << rotation.x << " " << rotation.y << " " << rotation.z << " " << rotation.w;
}

TEST(RotationAxes, AreTheGeneralProductsToTheBit) {
    RandomGenerator random(7);
    for (int i = 0; i < 20000; ++i) {
        const Vector3 way{random.Range(-1.0f, 1.0f), random.Range(-0.3f, 0.3f), random.Range(-1.0f, 1.0f)};
        ExpectGeneralProducts(LookRotation(way));
        ExpectGeneralProducts(
            Euler(random.Range(-180.0f, 180.0f), random.Range(-180.0f, 180.0f), random.Range(-180.0f, 180.0f)));
    }
    // Zeros of either sign, turns about one axis and tiny components whose products vanish.
    const float tiny = std::numeric_limits<float>::denorm_min();
    // The square of `tiny` underflows to zero, while 1e30 times 1e30 passes the largest float,
    // about 3.4e38, and becomes infinite although the rotation itself is finite.
    for (const Quaternion& rotation :
         {Quaternion(1, 0, 0, 0), Quaternion(-1, 0, 0, 0), Quaternion(0, 0, 1, 0), Quaternion(0, -0.0f, -0.0f, 1),
          Quaternion(-0.0f, 0, 1, -0.0f), Quaternion(0.5f, -0.5f, 0.5f, -0.5f), Quaternion(0, 1, -0.0f, 0),
          Quaternion(1, tiny, -tiny, tiny), Quaternion(tiny, 1, tiny, -0.0f), Quaternion(1e30f, 1e30f, 1e-30f, 0),
          LookRotation(Axis::Back), LookRotation(Axis::Left), LookRotation(Axis::Up)}) {
        ExpectGeneralProducts(rotation);
    }
}

TEST(RotationAxes, ARotationThatIsNotFiniteTakesTheGeneralProduct) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Infinity times zero is NaN, so a shortcut that left out the terms multiplied by an axis's
    // zeros would give other bits here.
    for (const Quaternion& rotation :
         {Quaternion(1, inf, 0, 0), Quaternion(0, 0, -inf, 0), Quaternion(nan, 0, 0, 0), Quaternion(1, 0, 0, nan)}) {
        ExpectGeneralProducts(rotation);
    }
}

} // namespace
} // namespace engine
