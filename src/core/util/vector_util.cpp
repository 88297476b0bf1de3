/*
 * Compares, rotates and converts vectors, quaternions and colours. The `Approximately` tests and
 * the zero tests hold a squared length against a limit, which saves a square root, while the
 * `Equals` tests go through `ComponentsEqual` one component at a time. The 2D rotations take
 * radians, whereas `AngleAxis` gives degrees.
 */
#include "core/util/vector_util.h"

#include "engine/scene/transform.h"

namespace Core::Util {
namespace {

// Serves any vector type with a static `length()` and an index operator. A NaN component makes the
// values unequal, since its comparisons are false.
template <class V>
bool ComponentsEqual(const V& a, const V& b) {
    for (int i = 0; i < V::length(); ++i) {
        if (!ApproximatelyLowPrecision(a[i], b[i])) return false;
    }
    return true;
}

// 0.2 / 0.5 gives 0.4, and 0.5 / 0.2 = 2.5 is cut to 1. A divisor of `EPSILON` or less gives 0,
// which avoids a division by zero.
float DivideChannel(float dividend, float divisor) {
    return divisor > EPSILON ? engine::Clamp01(dividend / divisor) : 0;
}

} // namespace

bool Approximately2(Vector2 a, Vector2 b) {
    return SqrDistance2(a, b) < VECTOR_EPSILON_SQR;
}

bool Approximately(Vector3 a, Vector3 b) {
    return IsVectorZero(a - b);
}

bool ApproximatelyXZ(Vector3 a, Vector3 b) {
    return SqrDistanceXZ(a, b) < VECTOR_EPSILON_SQR;
}

bool IsVectorZero(Vector3 v) {
    return engine::SqrMagnitude(v) < VECTOR_EPSILON_SQR;
}

bool IsVector2Zero(Vector2 v) {
    return engine::SqrMagnitude(v) < SUPER_LOW_PRECISION_EPSILON;
}

bool IsQuaternionIdentity(Quaternion q) {
    // For a unit quaternion, w is the cosine of half the angle, so turns of up to about 5 degrees
    // pass.
    return q.w > 0.999f;
}

bool QuaternionEquals(Quaternion q1, Quaternion q2) {
    return ComponentsEqual(q1, q2);
}

bool VectorEquals(Vector2 a, Vector2 b) {
    return ComponentsEqual(a, b);
}

bool VectorEquals(Vector3 a, Vector3 b) {
    return ComponentsEqual(a, b);
}

bool VectorEquals(Vector4 a, Vector4 b) {
    return ComponentsEqual(a, b);
}

bool VectorEqualsXZ(Vector3 a, Vector3 b) {
    return ComponentsEqual(Vector3To2(a), Vector3To2(b));
}

bool ColorEquals(const Color& c1, const Color& c2) {
    return ColorRGBEquals(c1, c2) && ApproximatelyLowPrecision(c1.a, c2.a);
}

bool ColorRGBEquals(const Color& c1, const Color& c2) {
    return ComponentsEqual(Vector3(c1.r, c1.g, c1.b), Vector3(c2.r, c2.g, c2.b));
}

Vector3 Vector3Abs(Vector3 v) {
    return glm::abs(v);
}

Vector3 Saturate(Vector3 v) {
    return Clamp(v, 0, 1);
}

Vector3 Clamp(Vector3 v, float min, float max) {
    // The upper bound has to be applied first, so that `min` wins when the bounds are crossed:
    // with 5 and 2, any component is first cut to at most 2 and then raised to 5.
    return glm::max(glm::min(v, max), min);
}

Vector2 Rotate2D(Vector2 v, float radians) {
    const float cos = std::cos(radians);
    const float sin = std::sin(radians);
    return {v.x * cos - v.y * sin, v.x * sin + v.y * cos};
}

Vector3 RotateXZ(Vector3 v, float radians) {
    // z plays the part of y in the 2D rotation, so a quarter turn takes +x to +z; the height is
    // carried over unchanged.
    return Vector2To3(Rotate2D(Vector3To2(v), radians), v.y);
}

Quaternion XZRotation(Quaternion rotation) {
    return engine::Euler(0, engine::EulerAngles(rotation).y, 0);
}

Quaternion XZLookRotation(Vector3 forward) {
    // A vertical direction is flattened to zero and so ends as the identity.
    return SafeLookRotation(VectorXZ(forward));
}

Quaternion SafeLookRotation(Vector3 forward, Vector3 upwards) {
    return engine::LookRotation(forward, upwards);
}

void AngleAxis(Vector3 a, Vector3 b, float& angle, Vector3& axis) {
    const float cosine = engine::Dot(a, b);
    // The dot product is the cosine only for unit vectors. Near 1 or -1 the cross product is too
    // short to give a reliable axis, so angles within about a quarter of a degree of 0 or 180 are
    // snapped to them.
    if (std::abs(cosine) > 1 - EPSILON) {
        angle = cosine > 0 ? 0 : 180;
        axis = engine::Axis::Up;
        return;
    }
    angle = ACos(cosine);
    axis = engine::Cross(a, b);
    // The cross product's length is the sine of the angle, so it needs scaling to a unit axis.
    Normalize(axis);
}

Vector3 LocalPointToGlobal(Vector3 localPoint, const engine::Transform& parentTransform) {
    return parentTransform.Rotation() * localPoint + parentTransform.Position();
}

Vector3 GlobalPointToLocal(Vector3 globalPoint, const engine::Transform& parentTransform) {
    // Undoes `LocalPointToGlobal` in reverse order: the position comes off before the rotation is
    // inverted.
    return engine::Inverse(parentTransform.Rotation()) * (globalPoint - parentTransform.Position());
}

Quaternion LocalRotationToGlobal(Quaternion localRotation, const engine::Transform& parentTransform) {
    return parentTransform.Rotation() * localRotation;
}

Quaternion GlobalRotationToLocal(Quaternion globalRotation, const engine::Transform& parentTransform) {
    return engine::Inverse(parentTransform.Rotation()) * globalRotation;
}

Color DivideColors(const Color& c1, const Color& c2) {
    return {DivideChannel(c1.r, c2.r), DivideChannel(c1.g, c2.g), DivideChannel(c1.b, c2.b), DivideChannel(c1.a, c2.a)};
}

} // namespace Core::Util
