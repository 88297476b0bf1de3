/*
 * Works out motion towards a target, angles, rotations and tests on simple shapes. Small templates
 * hold the arithmetic that the public overloads share. Wrapping of angles rests on Repeat, reached
 * through DeltaAngle, while rotations between directions come from FromToRotation, with AngleAxis
 * for the half turn. No state is kept here: a damped motion lives in the velocity that the caller
 * hands back at the next step. Zero-length input often has its own branch, since dividing by the
 * length would give NaN.
 */
#include "engine/base/math.h"

#include <glm/gtc/noise.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

constexpr float Tiny = 1e-5f;

template <class V>
V StepTowards(V current, V target, float maxDistance) {
    const float distance = glm::length(target - current);
    // Returning the target itself makes arrival exact, so callers can compare with ==. The test
    // for zero matters when maxDistance is negative, where the division below would otherwise be
    // by zero.
    if (distance == 0 || distance <= maxDistance) return target;
    return current + (target - current) / distance * maxDistance;
}

template <class V>
V LimitLength(V v, float maxLength) {
    const float length = glm::length(v);
    return length > maxLength && length > 0 ? v / length * maxLength : v;
}

// Solves the spring exactly over the step with an exponential, so a long deltaTime stays stable.
// From 0 to 10 at rest, with smoothTime 1, deltaTime 0.5 and no speed limit in the way, push is
// -10 and decay 0.368: the result is 2.64 and the velocity 7.36.
template <class V>
V Damp(V current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = std::max(smoothTime, 0.0001f);
    const float frequency = 2 / smoothTime;
    const float decay = std::exp(-frequency * deltaTime);
    const V offset = LimitLength(current - target, maxSpeed * smoothTime);
    const V push = (velocity + frequency * offset) * deltaTime;
    velocity = (velocity - frequency * push) * decay;
    const V next = current - offset + (offset + push) * decay;
    // A positive product means that next lies beyond the real target. The motion then ends on the
    // target with no velocity left to carry it on.
    if (glm::dot(target - current, next - target) <= 0) return next;
    velocity = V();
    return target;
}

template <class V>
float AngleBetween(V from, V to) {
    const float scale = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    // Rounding can bring the cosine of parallel vectors just above 1, where acos gives NaN, hence
    // the clamp.
    return scale < 1e-15f ? 0 : std::acos(Clamp(Dot(from, to) / scale, -1, 1)) * Rad2Deg;
}

Vector3 AnyPerpendicular(Vector3 unit) {
    // Up is given up for Right when the input is nearly vertical, because the cross product of
    // almost parallel vectors is too short to give a reliable direction.
    return Normalized(Cross(std::abs(unit.y) < 0.9f ? Axis::Up : Axis::Right, unit));
}

float ToPositiveDegrees(double radians) {
    const auto degrees = static_cast<float>(glm::degrees(radians));
    // Adds a turn to negative angles, so -90 becomes 270, but takes rounding noise such as
    // -0.00005 to 0 instead of almost 360.
    return degrees < -1e-4f ? degrees + 360 : std::max(degrees, 0.0f);
}

} // namespace

bool Approximately(float a, float b) {
    const float tolerance = 1e-6f * std::max(std::abs(a), std::abs(b));
    // The tiny floor lets 0 equal 0 under the strict comparison. Against 0 the relative tolerance
    // is no help, so practically only 0 itself matches.
    return std::abs(b - a) < std::max(tolerance, std::numeric_limits<float>::denorm_min() * 8);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3 - 2 * t));
}

float MoveTowards(float current, float target, float maxDelta) {
    return std::abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

float Repeat(float value, float length) {
    // Taking the floor wraps negative values upwards: -30 with length 360 gives 330. For a tiny
    // negative value the sum can round to length itself, so the upper end is possible.
    return length == 0 ? 0 : Clamp(value - std::floor(value / length) * length, 0, length);
}

float PingPong(float value, float length) {
    // Folds a wrap of twice the length: 7 with length 5 is 2 away from the middle, which gives 3.
    return length - std::abs(Repeat(value, length * 2) - length);
}

float DeltaAngle(float current, float target) {
    const float delta = Repeat(target - current, 360);
    // From 10 to 350 the wrapped difference is 340, which becomes -20.
    return delta > 180 ? delta - 360 : delta;
}

float LerpAngle(float from, float to, float t) {
    // The result is not wrapped: from 350 to 10 it ends at 370.
    return from + DeltaAngle(from, to) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Within reach, the target is returned as given. Otherwise the goal is current + delta, which
    // may differ from target by whole turns but lies the short way round.
    return std::abs(delta) < maxDelta ? target : MoveTowards(current, current + delta, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    return Damp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

float PerlinNoise(float x, float y) {
    return glm::perlin(Vector2(x, y)) * 0.5f + 0.5f;
}

bool Approximately(Vector2 a, Vector2 b) {
    // The tolerance is an absolute distance, unlike the relative one for floats; squaring it saves
    // the root.
    return SqrMagnitude(a - b) < Tiny * Tiny;
}

bool Approximately(Vector3 a, Vector3 b) {
    return SqrMagnitude(a - b) < Tiny * Tiny;
}

Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
    return StepTowards(current, target, maxDistance);
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    return StepTowards(current, target, maxDistance);
}

Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    return Damp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    return Damp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    return LimitLength(v, maxLength);
}

Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    return LimitLength(v, maxLength);
}

float Angle(Vector2 from, Vector2 to) {
    return AngleBetween(from, to);
}

float Angle(Vector3 from, Vector3 to) {
    return AngleBetween(from, to);
}

float SignedAngle(Vector2 from, Vector2 to) {
    // Sign gives 1 for zero, so opposite vectors yield 180, not -180 or 0.
    return Angle(from, to) * Sign(from.x * to.y - from.y * to.x);
}

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // The axis decides only the sign; the angle is the full one between the vectors, not that of
    // their projections onto the plane across the axis.
    return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
}

Vector3 Project(Vector3 v, Vector3 onto) {
    const float scale = SqrMagnitude(onto);
    // Dividing by the squared length means that onto need not have length one.
    return scale < std::numeric_limits<float>::min() ? Vector3() : onto * (Dot(v, onto) / scale);
}

Vector3 ProjectOnPlane(Vector3 v, Vector3 normal) {
    return v - Project(v, normal);
}

Vector3 Reflect(Vector3 direction, Vector3 normal) {
    // The normal must have length one, as glm does not normalize it.
    return glm::reflect(direction, normal);
}

Vector3 Slerp(Vector3 from, Vector3 to, float t) {
    // A vector this short has no usable direction to turn, so the blend is a straight one.
    if (Magnitude(from) <= Tiny || Magnitude(to) <= Tiny) return Lerp(from, to, t);
    const Quaternion turn = Slerp(Quaternion(), FromToRotation(from, to), t);
    return turn * Normalized(from) * Lerp(Magnitude(from), Magnitude(to), t);
}

Quaternion Euler(Vector3 degrees) {
    return AngleAxis(degrees.y, Axis::Up) * AngleAxis(degrees.x, Axis::Right) * AngleAxis(degrees.z, Axis::Forward);
}

Quaternion Euler(float x, float y, float z) {
    return Euler(Vector3(x, y, z));
}

Vector3 EulerAngles(Quaternion rotation) {
    // Doubles keep the small matrix elements near a vertical view precise enough to tell the
    // angles apart.
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    const double level = std::hypot(m[2].x, m[2].z);
    // Since level is not negative, pitch stays within 90 degrees of level. Other input comes back
    // as an equal rotation in other numbers: Euler(100, 0, 0) gives about (80, 180, 180).
    const float pitch = ToPositiveDegrees(std::atan2(-m[2].y, level));
    // Looking straight up or down, yaw and roll turn about the same axis: all of it is given to yaw.
    if (level < 1e-5) return {pitch, ToPositiveDegrees(std::atan2(-m[0].z, m[0].x)), 0};
    return {pitch, ToPositiveDegrees(std::atan2(m[2].x, m[2].z)), ToPositiveDegrees(std::atan2(m[0].y, m[1].y))};
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    axis = Normalized(axis);
    return axis == Vector3() ? Quaternion() : glm::angleAxis(degrees * Deg2Rad, axis);
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    forward = Normalized(forward);
    if (forward == Vector3()) return {};
    const Vector3 right = Normalized(Cross(up, forward));
    // With up parallel to forward there is no right vector, so the roll is left to the direct turn
    // from z.
    if (right == Vector3()) return FromToRotation(Axis::Forward, forward);
    // The second cross product makes a true up vector, so the up passed in need not be
    // perpendicular to forward.
    return Normalized(glm::quat_cast(glm::mat3(right, Cross(forward, right), forward)));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    from = Normalized(from);
    to = Normalized(to);
    const float cosine = Dot(from, to);
    // For opposite directions the sum below shrinks to zero and names no axis, so a half turn
    // about some perpendicular one is used.
    if (cosine < -1 + 1e-6f) return AngleAxis(180, Cross(from, AnyPerpendicular(from)));
    // Normalizing (1 + cosine, cross) halves the angle without trigonometry: at 90 degrees it is
    // (1, axis), which becomes 0.707 each. A zero vector ends up as identity.
    return Normalized(Quaternion(1 + cosine, Cross(from, to)));
}

Quaternion Lerp(Quaternion from, Quaternion to, float t) {
    t = Clamp01(t);
    // A quaternion and its negative are the same rotation; flipping the sign when the dot product
    // is negative takes the shorter way.
    return Normalized(from * (1 - t) + to * (glm::dot(from, to) < 0 ? -t : t));
}

Quaternion Slerp(Quaternion from, Quaternion to, float t) {
    return Normalized(glm::slerp(from, to, Clamp01(t)));
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    return angle == 0 || angle <= maxDegrees ? to : Normalized(glm::slerp(from, to, maxDegrees / angle));
}

float Angle(Quaternion a, Quaternion b) {
    const Quaternion turn = Inverse(a) * b;
    // The absolute w picks the shorter turn, so 350 degrees counts as 10. Unlike acos, atan2 stays
    // precise for tiny angles.
    return 2 * std::atan2(Magnitude(Vector3(turn.x, turn.y, turn.z)), std::abs(turn.w)) * Rad2Deg;
}

bool Rect::Contains(Vector2 point) const {
    return point.x >= x && point.x < XMax() && point.y >= y && point.y < YMax();
}

bool Rect::Overlaps(const Rect& other) const {
    return other.XMax() > x && other.x < XMax() && other.YMax() > y && other.y < YMax();
}

Rect Rect::Intersection(const Rect& other) const {
    const Vector2 min = glm::max(Min(), other.Min());
    // Raising the upper corner to at least min keeps the size from going negative: for x ranges 0
    // to 2 and 5 to 6 the result starts at 5 with width 0.
    return FromMinMax(min, glm::max(min, glm::min(Max(), other.Max())));
}

bool Bounds::Contains(Vector3 point) const {
    return ClosestPoint(point) == point;
}

bool Bounds::Intersects(const Bounds& other) const {
    // Boxes that merely touch do intersect, in contrast to Rect::Overlaps.
    return glm::all(glm::lessThanEqual(Min(), other.Max())) && glm::all(glm::lessThanEqual(other.Min(), Max()));
}

// Narrows the stretch of the ray that lies between each pair of faces, and fails once it is empty.
// With faces at -1 and 1, a ray from z = -5 along z enters at 4 and leaves at 6. On failure
// distance is left unwritten.
bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Starting at 0 rules out boxes behind the origin, whose leave is negative.
    float enter = 0;
    float leave = Infinity;
    const Vector3 min = Min();
    const Vector3 max = Max();
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.Origin[axis];
        const float direction = ray.Direction[axis];
        if (std::abs(direction) < 1e-8f) {
            // A ray parallel to these faces never crosses them, so it only has to start between
            // them.
            if (origin < min[axis] || origin > max[axis]) return false;
            continue;
        }
        float near = (min[axis] - origin) / direction;
        float far = (max[axis] - origin) / direction;
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    distance = enter;
    return true;
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
    return glm::min(glm::max(point, Min()), Max());
}

// A default box is the single point at zero and would keep the origin inside; start from the first
// point instead.
void Bounds::Encapsulate(Vector3 point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float approach = Dot(ray.Direction, Normal);
    // Height above the plane over the speed of approach: from 5 above, straight down, -5 / -1 is
    // 5. It works from either side, but a ray that starts on the plane gets 0 and counts as a
    // miss.
    enter = Approximately(approach, 0) ? 0 : -GetDistanceToPoint(ray.Origin) / approach;
    return enter > 0;
}

} // namespace engine
