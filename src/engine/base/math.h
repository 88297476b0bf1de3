#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/numeric.h"

// Space is left-handed: x right, y up, z forward. Angles are in degrees. Vectors start at zero, rotations and
// matrices at identity. `==` on any of them is exact.
namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
/// Its constructor takes (w, x, y, z).
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

namespace Axis {
inline constexpr Vector3 Right{1, 0, 0};
inline constexpr Vector3 Left{-1, 0, 0};
inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Down{0, -1, 0};
inline constexpr Vector3 Forward{0, 0, 1};
inline constexpr Vector3 Back{0, 0, -1};
} // namespace Axis

/// Unlike `std::clamp` it accepts crossed bounds; the lower one is tested first.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
    return value < min ? min : value > max ? max : value;
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
/// 1 for zero.
constexpr float Sign(float value) {
    return value >= 0 ? 1.0f : -1.0f;
}
constexpr float LerpUnclamped(float from, float to, float t) {
    return from + (to - from) * t;
}
/// Every `Lerp` clamps `t` to [0, 1].
constexpr float Lerp(float from, float to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
/// Clamped to [0, 1]; 0 when the ends are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0.0f : Clamp01((value - from) / (to - from));
}
/// Equal to within a millionth of the larger magnitude.
bool Approximately(float a, float b);
float SmoothStep(float from, float to, float t);
float MoveTowards(float current, float target, float maxDelta);
/// Wraps into [0, length].
float Repeat(float value, float length);
float PingPong(float value, float length);
/// The shortest turn from one angle to another, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float from, float to, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
/// One step of a critically damped spring that never overshoots.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
/// Smooth gradient noise, about 0 to 1.
float PerlinNoise(float x, float y);

inline float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float SqrMagnitude(Vector2 v) {
    return Dot(v, v);
}
inline float SqrMagnitude(Vector3 v) {
    return Dot(v, v);
}
inline float Magnitude(Vector2 v) {
    return std::sqrt(Dot(v, v));
}
inline float Magnitude(Vector3 v) {
    return std::sqrt(Dot(v, v));
}
inline float Distance(Vector2 a, Vector2 b) {
    return Magnitude(a - b);
}
inline float Distance(Vector3 a, Vector3 b) {
    return Magnitude(a - b);
}
inline Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
/// Zero for a vector shorter than 0.00001.
inline Vector2 Normalized(Vector2 v) {
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : Vector2();
}
inline Vector3 Normalized(Vector3 v) {
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : Vector3();
}
/// Closer than 0.00001.
bool Approximately(Vector2 a, Vector2 b);
bool Approximately(Vector3 a, Vector3 b);
inline Vector2 LerpUnclamped(Vector2 from, Vector2 to, float t) {
    return from + (to - from) * t;
}
inline Vector3 LerpUnclamped(Vector3 from, Vector3 to, float t) {
    return from + (to - from) * t;
}
inline Vector2 Lerp(Vector2 from, Vector2 to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
inline Vector3 Lerp(Vector3 from, Vector3 to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
inline Vector4 Lerp(Vector4 from, Vector4 to, float t) {
    return from + (to - from) * Clamp01(t);
}
Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed,
                   float deltaTime);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime);
Vector2 ClampMagnitude(Vector2 v, float maxLength);
Vector3 ClampMagnitude(Vector3 v, float maxLength);
/// 0 to 180; 0 when either vector is zero.
float Angle(Vector2 from, Vector2 to);
float Angle(Vector3 from, Vector3 to);
/// Positive from x towards y.
float SignedAngle(Vector2 from, Vector2 to);
/// Positive in the sense of `AngleAxis` about `axis`.
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
Vector3 Project(Vector3 v, Vector3 onto);
Vector3 ProjectOnPlane(Vector3 v, Vector3 normal);
Vector3 Reflect(Vector3 direction, Vector3 normal);
/// Turns the direction evenly and blends the length.
Vector3 Slerp(Vector3 from, Vector3 to, float t);

/// Rolls about z, then pitches about x, then yaws about y.
Quaternion Euler(Vector3 degrees);
Quaternion Euler(float x, float y, float z);
/// The inverse of `Euler`, each angle in [0, 360).
Vector3 EulerAngles(Quaternion rotation);
Quaternion AngleAxis(float degrees, Vector3 axis);
/// Turns z to `forward`; identity for a zero direction.
Quaternion LookRotation(Vector3 forward, Vector3 up = Axis::Up);
Quaternion FromToRotation(Vector3 from, Vector3 to);
inline Quaternion Inverse(Quaternion rotation) {
    return glm::conjugate(rotation);
}
inline Quaternion Normalized(Quaternion rotation) {
    return glm::normalize(rotation);
}
Quaternion Lerp(Quaternion from, Quaternion to, float t);
Quaternion Slerp(Quaternion from, Quaternion to, float t);
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
float Angle(Quaternion a, Quaternion b);

/// Scales, then rotates, then translates. The same to the bit as glm's `mat4_cast` with each column times its scale:
/// each element takes the same steps, four side by side (see `Float4` in `lanes.h`), where glm takes them one by one.
inline Matrix4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale) {
    using Four = float __attribute__((vector_size(16)));
    const float x = rotation.x;
    const float y = rotation.y;
    const float z = rotation.z;
    const float w = rotation.w;
    const Four axes{x, y, z, 0};
    // {xy, yz, xz} and {wz, wx, wy}: the off-diagonal elements are twice their sums and differences.
    const Four products = Four{x, y, x, 0} * Four{y, z, z, 0};
    const Four turns = Four{w, w, w, 0} * Four{z, x, y, 0};
    const Four sums = 2.0f * (products + turns);
    const Four differences = 2.0f * (products - turns);
    // {yy + zz, xx + zz, xx + yy}.
    const Four squares = axes * axes;
    const Four diagonal = 1.0f - 2.0f * (__builtin_shufflevector(squares, squares, 1, 0, 0, 3) +
                                         __builtin_shufflevector(squares, squares, 2, 2, 1, 3));
    const Four columns[3] = {
        Four{diagonal[0], sums[0], differences[2], 0} * scale.x,
        Four{differences[0], diagonal[1], sums[1], 0} * scale.y,
        Four{sums[2], differences[1], diagonal[2], 0} * scale.z,
    };
    Matrix4 matrix;
    static_assert(sizeof(columns) == 3 * sizeof(Vector4));
    std::memcpy(&matrix[0], columns, sizeof(columns));
    matrix[3] = Vector4(translation, 1);
    return matrix;
}
/// Includes the perspective divide.
inline Vector3 MultiplyPoint(const Matrix4& matrix, Vector3 point) {
    const Vector4 result = matrix * Vector4(point, 1);
    return result.w == 0 ? Vector3() : Vector3(result) / result.w;
}
inline Vector3 MultiplyVector(const Matrix4& matrix, Vector3 vector) {
    return Vector3(matrix * Vector4(vector, 0));
}

/// A rectangle given by its lowest corner and its size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(Vector2 position, Vector2 size) : Rect(position.x, position.y, size.x, size.y) {}
    static Rect FromMinMax(Vector2 min, Vector2 max) { return {min, max - min}; }

    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Position() const { return {x, y}; }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {XMax(), YMax()}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    /// The lower edges are inside, the upper ones outside.
    bool Contains(Vector2 point) const;
    bool Overlaps(const Rect& other) const;
    /// Has no area when they don't overlap.
    Rect Intersection(const Rect& other) const;
    bool operator==(const Rect&) const = default;
};

/// A half-line with a direction of length one.
struct Ray {
    Vector3 Origin;
    Vector3 Direction = Axis::Forward;

    Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : Origin(origin), Direction(Normalized(direction)) {}
    Vector3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

/// An axis-aligned box.
struct Bounds {
    Vector3 Center;
    Vector3 Extents;

    Bounds() = default;
    Bounds(Vector3 center, Vector3 size) : Center(center), Extents(size * 0.5f) {}
    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, max - min}; }

    Vector3 Min() const { return Center - Extents; }
    Vector3 Max() const { return Center + Extents; }
    Vector3 Size() const { return Extents * 2.0f; }
    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    /// Whether the ray meets the box, with the distance to where it enters; 0 for a ray that starts inside.
    bool IntersectRay(const Ray& ray, float& distance) const;
    Vector3 ClosestPoint(Vector3 point) const;
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    bool operator==(const Bounds&) const = default;
};

/// The points p with `Dot(Normal, p) + Distance == 0`.
struct Plane {
    Vector3 Normal = Axis::Up;
    float Distance = 0;

    Plane() = default;
    Plane(Vector3 normal, Vector3 point) : Normal(Normalized(normal)), Distance(-Dot(Normal, point)) {}
    Plane(Vector3 normal, float distance) : Normal(Normalized(normal)), Distance(distance) {}

    float GetDistanceToPoint(Vector3 point) const { return Dot(Normal, point) + Distance; }
    Vector3 ClosestPoint(Vector3 point) const { return point - Normal * GetDistanceToPoint(point); }
    /// False for a parallel ray (`enter` is 0) and for a plane behind the ray (`enter` is negative).
    bool Raycast(const Ray& ray, float& enter) const;
};

} // namespace engine

using engine::Quaternion;
using engine::Rect;
using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using engine::Vector3Int;
using engine::Vector4;
