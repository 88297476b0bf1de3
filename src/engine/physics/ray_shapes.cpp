/*
 * Each test finds the distance at which a ray first enters a shape, and misses return false. The
 * box is cut by three slabs, while the sphere and the capsule's caps share one quadratic solver.
 * Since directions have length one, the distances are plain ray parameters and `maxDistance`
 * compares with them directly.
 */
#include "engine/physics/ray_shapes.h"

#include <cmath>

namespace engine::RayShapes {
namespace {

/// The nearer root of the sphere equation, when the ray starts outside and meets it ahead.
bool EnterSphere(Vector3 origin, Vector3 direction, Vector3 center, float radius, float& distance) {
    // With a unit direction the equation is t² + 2bt + c = 0, so no division is needed. From 5
    // away, aimed at the centre of a sphere of radius 2: c = 21, b = -5, the discriminant is 4 and
    // the distance 5 - 2 = 3.
    const Vector3 offset = origin - center;
    const float c = Dot(offset, offset) - radius * radius;
    // A start on the surface counts as inside, and b >= 0 below means the sphere is not ahead.
    if (c <= 0) return false;
    const float b = Dot(offset, direction);
    if (b >= 0) return false;
    const float discriminant = b * b - c;
    if (discriminant < 0) return false;
    distance = -b - std::sqrt(discriminant);
    return true;
}

bool IsInsideCapsule(Vector3 point, float radius, float halfSegment) {
    const Vector3 axisPoint{0, std::clamp(point.y, -halfSegment, halfSegment), 0};
    return SqrMagnitude(point - axisPoint) < radius * radius;
}

} // namespace

// Keeps the latest entry and earliest exit over the slabs; the axis of the latest entry gives the
// face. From x = -3 along +x with half extent 1, near is 2 and far 4: distance 2, normal -x.
bool Box(Vector3 origin, Vector3 direction, Vector3 halfExtents, float maxDistance, float& distance, Vector3& normal) {
    float enter = -Infinity;
    float exit = Infinity;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const float start = origin[axis];
        const float half = halfExtents[axis];
        // A parallel ray never crosses this slab's planes, so it only has to start between them;
        // dividing by zero could give NaN.
        if (direction[axis] == 0) {
            if (start < -half || start > half) return false;
            continue;
        }
        float near = (-half - start) / direction[axis];
        float far = (half - start) / direction[axis];
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            enterAxis = axis;
        }
        exit = std::min(exit, far);
        if (enter > exit) return false;
    }
    // Inside at the start (entered behind it), or ahead beyond the reach.
    if (enterAxis < 0 || enter < 0 || enter > maxDistance) return false;
    distance = enter;
    normal = {};
    normal[enterAxis] = direction[enterAxis] > 0 ? -1.0f : 1.0f;
    return true;
}

bool Sphere(Vector3 origin, Vector3 direction, float radius, float maxDistance, float& distance, Vector3& normal) {
    float t = 0;
    if (!EnterSphere(origin, direction, {}, radius, t) || t > maxDistance) return false;
    distance = t;
    normal = Normalized(origin + direction * t);
    return true;
}

bool Capsule(Vector3 origin, Vector3 direction, float radius, float halfSegment, float maxDistance, float& distance,
             Vector3& normal) {
    // Past this check the start is outside both cap spheres too.
    if (IsInsideCapsule(origin, radius, halfSegment)) return false;
    float best = Infinity;
    // The side of the cylinder, where it lies between the caps.
    const float a = direction.x * direction.x + direction.z * direction.z;
    // Zero for a ray along y, which can enter only through a cap.
    if (a > 0) {
        const float b = origin.x * direction.x + origin.z * direction.z;
        const float c = origin.x * origin.x + origin.z * origin.z - radius * radius;
        const float discriminant = b * b - a * c;
        if (discriminant >= 0) {
            const float t = (-b - std::sqrt(discriminant)) / a;
            const float y = origin.y + direction.y * t;
            if (t >= 0 && std::abs(y) <= halfSegment) {
                best = t;
                normal = Normalized(Vector3(origin.x + direction.x * t, 0, origin.z + direction.z * t));
            }
        }
    }
    for (const float end : {-halfSegment, halfSegment}) {
        float t = 0;
        const Vector3 cap{0, end, 0};
        // The nearest entry wins, so a cap's half hidden within the cylinder is never chosen over
        // the side.
        if (EnterSphere(origin, direction, cap, radius, t) && t < best) {
            best = t;
            normal = Normalized(origin + direction * t - cap);
        }
    }
    // `normal` may already be overwritten on this miss; `distance` is not.
    if (best > maxDistance) return false;
    distance = best;
    return true;
}

} // namespace engine::RayShapes
