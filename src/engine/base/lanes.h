#pragma once

#include <cstdint>
#include <cstring>

#include "engine/base/math.h"

namespace engine {

/// Four floats worked on side by side, for the few loops of every frame where the compiler leaves the vector maths
/// one lane at a time. Each operation works each lane alone, with the same rounding as the scalar operation, and the
/// helpers below choose as glm's functions do (also for a zero's sign and for NaN), so a result equals glm's to the
/// bit. The last lane of a point or a direction is zero, and free for what a caller likes.
using Float4 = float __attribute__((vector_size(16)));
using Mask4 = int32_t __attribute__((vector_size(16)));

inline Float4 Lanes(Vector3 v, float w = 0) {
    return Float4{v.x, v.y, v.z, w};
}

inline Float4 Lanes(const Vector4& v) {
    Float4 lanes;
    std::memcpy(&lanes, &v, sizeof(lanes));
    return lanes;
}

inline Float4 Splat(float value) {
    return Float4{value, value, value, value};
}

inline Vector3 ToVector3(Float4 lanes) {
    return {lanes[0], lanes[1], lanes[2]};
}

/// `glm::min`, lane by lane: the second where it is less than the first.
inline Float4 Min(Float4 a, Float4 b) {
    return b < a ? b : a;
}

/// `glm::max`, lane by lane: the second where the first is less than it.
inline Float4 Max(Float4 a, Float4 b) {
    return a < b ? b : a;
}

/// `glm::abs`, lane by lane: a lane at or above zero stands (-0 too), others are negated (NaN too). A negation flips
/// the sign bit alone, so it is done as that flip where the lane does not stand, rather than as a choice between two
/// values, which costs twice as many steps without a blend.
inline Float4 Abs(Float4 a) {
    const Mask4 negated = ~(a >= Splat(0)) & Mask4{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
    Mask4 bits;
    std::memcpy(&bits, &a, sizeof(bits));
    bits ^= negated;
    std::memcpy(&a, &bits, sizeof(a));
    return a;
}

} // namespace engine
