#pragma once

#include "core/util/util.h"
#include "engine/base/math.h"

namespace engine {
class Transform;
}

// Vectors, rotations and colours. "XZ" is the ground plane, where (x, y, z) stands for (x, z). Every bound is strict.
namespace Core::Util {

constexpr Vector2 Vector3To2(Vector3 v) {
    return {v.x, v.z};
}
constexpr Vector3 Vector2To3(Vector2 v, float height = 0) {
    return {v.x, height, v.y};
}
constexpr Vector3 VectorXZ(Vector3 v, float height = 0) {
    return {v.x, height, v.z};
}

inline float SqrMagnitudeXZ(Vector3 v) {
    return engine::SqrMagnitude(Vector3To2(v));
}
inline float MagnitudeXZ(Vector3 v) {
    return std::sqrt(SqrMagnitudeXZ(v));
}
inline float SqrDistance(Vector3 a, Vector3 b) {
    return engine::SqrMagnitude(a - b);
}
inline float SqrDistance2(Vector2 a, Vector2 b) {
    return engine::SqrMagnitude(a - b);
}
inline float SqrDistanceXZ(Vector3 a, Vector3 b) {
    return SqrMagnitudeXZ(a - b);
}
inline float DistanceXZ(Vector3 a, Vector3 b) {
    return MagnitudeXZ(a - b);
}

/// Closer than `VECTOR_EPSILON`.
bool Approximately2(Vector2 a, Vector2 b);
bool Approximately(Vector3 a, Vector3 b);
bool ApproximatelyXZ(Vector3 a, Vector3 b);
bool IsVectorZero(Vector3 v);
/// Coarser than `IsVectorZero`: the squared length may be ten times as large.
bool IsVector2Zero(Vector2 v);
/// A negated quaternion is the same turn, but not by these two tests.
bool IsQuaternionIdentity(Quaternion q);
bool QuaternionEquals(Quaternion q1, Quaternion q2);
/// Each component within `LOW_PRECISION_EPSILON`.
bool VectorEquals(Vector2 a, Vector2 b);
bool VectorEquals(Vector3 a, Vector3 b);
bool VectorEquals(Vector4 a, Vector4 b);
bool VectorEqualsXZ(Vector3 a, Vector3 b);
bool ColorEquals(const Color& c1, const Color& c2);
bool ColorRGBEquals(const Color& c1, const Color& c2);

/// These return the length that the vector had, and never less than `EPSILON`: a shorter vector is left as it is.
/// They are safe whatever `safe` says.
template <class V>
float NormalizeInPlace(V& v) {
    const float length = engine::Magnitude(v);
    if (length < EPSILON) return EPSILON;
    v /= length;
    return length;
}
inline float Normalize(Vector3& v, bool safe = false) {
    return NormalizeInPlace(v);
}
inline float Normalize2(Vector2& v, bool safe = false) {
    return NormalizeInPlace(v);
}
/// Always clears y.
inline float NormalizeXZ(Vector3& v, bool safe = false) {
    v.y = 0;
    return NormalizeInPlace(v);
}
/// A copy, by `Normalize`.
inline Vector3 NormalizedCopy(Vector3 v) {
    Normalize(v);
    return v;
}

inline Vector3 Vector3Mul(Vector3 a, Vector3 b) {
    return a * b;
}
inline Vector2 Vector2Mul(Vector2 a, Vector2 b) {
    return a * b;
}
inline Vector3 Vector3Div(Vector3 a, Vector3 div) {
    return a / div;
}
Vector3 Vector3Abs(Vector3 v);
Vector3 Saturate(Vector3 v);
/// With crossed bounds every component becomes `min`.
Vector3 Clamp(Vector3 v, float min, float max);

/// Counter-clockwise.
Vector2 Rotate2D(Vector2 v, float radians);
Vector3 RotateXZ(Vector3 v, float radians);
/// Positive when `b` lies clockwise of `a`: the negative of the usual product.
constexpr float Cross2(Vector2 a, Vector2 b) {
    return a.y * b.x - a.x * b.y;
}
/// Keeps only the yaw.
Quaternion XZRotation(Quaternion rotation);
Quaternion XZLookRotation(Vector3 forward);
/// The identity for a zero direction.
Quaternion SafeLookRotation(Vector3 forward, Vector3 upwards = engine::Axis::Up);
/// The turn from one unit vector to another; about up when they are parallel.
void AngleAxis(Vector3 a, Vector3 b, float& angle, Vector3& axis);

/// These four ignore the parent's scale.
Vector3 LocalPointToGlobal(Vector3 localPoint, const engine::Transform& parentTransform);
Vector3 GlobalPointToLocal(Vector3 globalPoint, const engine::Transform& parentTransform);
Quaternion LocalRotationToGlobal(Quaternion localRotation, const engine::Transform& parentTransform);
Quaternion GlobalRotationToLocal(Quaternion globalRotation, const engine::Transform& parentTransform);

/// Each channel is clamped to [0, 1], and is 0 where the divisor's is.
Color DivideColors(const Color& c1, const Color& c2);
constexpr Color NewColor(const Color& color, float alpha) {
    return color.WithAlpha(alpha);
}

} // namespace Core::Util
