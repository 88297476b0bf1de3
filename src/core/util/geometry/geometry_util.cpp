/*
 * Computes points on arcs, meeting points of rays, centres of similarity and tangents of circles,
 * and hits on the ground. The arc functions each choose a control point and leave the curve to
 * `QuadraticArc`, or fall back to a straight line. The screen and viewport functions turn a
 * position into a camera ray and pass it to `RayToGround`, so they share its result for level
 * rays.
 */
#include "core/util/geometry/geometry_util.h"

#include "engine/gfx/camera.h"
#include "engine/physics/physics.h"

namespace Core::Util {
namespace {

using engine::Cross;
using engine::Distance;
using engine::Dot;
using engine::Lerp;
using engine::Normalized;

// A quadratic Bézier curve. It does not pass through `apex`: at `delta` 0.5 it has come only
// halfway from the chord's middle towards it.
template <class V>
V QuadraticArc(V start, V apex, V end, float delta) {
    return Lerp(Lerp(start, apex, delta), Lerp(apex, end, delta), delta);
}

Ref<engine::Camera> OrMain(const Ref<engine::Camera>& camera) {
    return camera ? camera : engine::Camera::Main();
}

} // namespace

// The tilt is measured from the straight line to `end`, not from the horizontal. The control point
// lies on the launch line, halfway across the horizontal distance: a level path of 10 tilted by 45
// degrees puts it 5 along and 5 up, so the curve peaks at 2.5.
Vector3 LerpArc1(Vector3 start, Vector3 end, float angle, float delta) {
    const Vector3 direction = end - start;
    const Vector3 side = Normalized(Cross(Normalized(direction), engine::Axis::Up));
    const Vector3 launch = Normalized(engine::AngleAxis(angle, side) * direction);
    const Vector3 flat = VectorXZ(direction);
    const float advance = Dot(launch, Normalized(flat));
    // A launch straight up or down never gets halfway across, and the division below would fail.
    if (Approximately(advance, 0)) return Lerp(start, end, delta);
    return QuadraticArc(start, start + launch * (0.5f * engine::Magnitude(flat) / advance), end, delta);
}

Vector3 LerpArc2(Vector3 start, Vector3 end, float heightPercent, float delta) {
    return LerpArc3(start, end, heightPercent, 0.5f, delta);
}

Vector3 LerpArc3(Vector3 start, Vector3 end, float heightPercent, float apexPercent, float delta) {
    return LerpArc3(start, end, engine::Axis::Up, heightPercent, apexPercent, delta);
}

Vector3 LerpArc3(Vector3 start, Vector3 end, Vector3 normal, float heightPercent, float apexPercent, float delta) {
    if (Approximately(heightPercent, 0)) return Lerp(start, end, delta);
    // `normal` is used at its own length, so a longer one raises the arc further. With a unit
    // normal, ends 10 apart and a `heightPercent` of 0.4, the control point is raised by 4.
    const Vector3 apex = start + (end - start) * apexPercent + normal * (Distance(start, end) * heightPercent);
    return QuadraticArc(start, apex, end, delta);
}

Vector2 Lerp2DArc4(Vector2 start, Vector2 end, float heightPercent, float apexPercent, float delta) {
    const float distance = Distance(start, end);
    if (Approximately(distance, 0)) return end;
    if (Approximately(heightPercent, 0)) return Lerp(start, end, delta);
    const Vector2 heading = Normalized(end - start);
    // Picks the perpendicular that gives the bulge its side. Level headings (1, 0) and (-1, 0)
    // both get (0, 1), and straight down, (0, -1), gets (1, 0).
    const bool toTheLeft = heading.y < 0 || heading.x >= 0;
    const Vector2 side = toTheLeft ? Vector2(-heading.y, heading.x) : Vector2(heading.y, -heading.x);
    return QuadraticArc(start, start + (end - start) * apexPercent + side * (distance * heightPercent), end, delta);
}

Vector2 ProjectOntoRay2D(Vector2 point, const engine::Ray2D& ray) {
    // The dot product is the distance along the ray only while its direction has length one.
    return ray.GetPoint(Dot(ray.Direction, point - ray.Origin));
}

bool RayRayIntersection2D(Vector2& intersection, const engine::Ray2D& ray1, const engine::Ray2D& ray2) {
    intersection = {};
    const Vector2 direction1 = Normalized(ray1.Direction);
    const Vector2 direction2 = Normalized(ray2.Direction);
    const float turn = Cross2(direction1, direction2);
    if (turn == 0 || Approximately(std::abs(Dot(direction1, direction2)), 1)) return false;
    // Crossing both line equations with `direction2` removes the second unknown. From (0, 0) along
    // x, against a ray from (3, -2) along y, this gives 3. Where the point lies on `ray2` is not
    // tested.
    const float distance = Cross2(ray2.Origin - ray1.Origin, direction2) / turn;
    intersection = ray1.Origin + direction1 * distance;
    return distance > 0;
}

bool RayRayIntersection(Vector3& intersection, const engine::Ray& ray1, const engine::Ray& ray2) {
    intersection = {};
    const Vector3 offset = ray2.Origin - ray1.Origin;
    const Vector3 normal = Cross(ray1.Direction, ray2.Direction);
    // The first test finds skew lines. Parallel ones pass it, because their normal is zero, and
    // need the second.
    if (!Approximately(Dot(offset, normal), 0) || engine::Magnitude(normal) < EPSILON) return false;
    intersection = ray1.GetPoint(Dot(Cross(offset, ray2.Direction), normal) / Dot(normal, normal));
    return true;
}

bool InternalHomotheticCenter(const Circle2D& circle0, const Circle2D& circle1, Vector2& ihCenter) {
    const float sum = circle0.radius + circle1.radius;
    // Divides the line between the centres in the ratio of the radii: 1 and 3 give a quarter of
    // the way. Two zero radii would give 0 / 0, so they take the middle.
    ihCenter = engine::LerpUnclamped(circle0.center, circle1.center, sum == 0 ? 0.5f : circle0.radius / sum);
    return true;
}

bool ExternalHomotheticCenter(const Circle2D& circle0, const Circle2D& circle1, Vector2& ehCenter) {
    ehCenter = {};
    const float difference = circle0.radius - circle1.radius;
    if (Approximately(difference, 0)) return false;
    // The centre lies outside the segment, hence the unclamped blend: radii 1 and 3 give -0.5,
    // behind `circle0`.
    ehCenter = engine::LerpUnclamped(circle0.center, circle1.center, circle0.radius / difference);
    return true;
}

// A tangent meets the radius at a right angle, so the touching points lie on the circle whose
// diameter runs from the point to the centre. For radius 3 at the origin and the point (5, 0) they
// are (1.8, -2.4) and (1.8, 2.4).
std::vector<Vector2> TangetPoints(const Circle2D& circle, Vector2 collinearPoint) {
    const Circle2D onDiameter(Lerp(collinearPoint, circle.center, 0.5f), Distance(collinearPoint, circle.center) / 2);
    return circle.Intersection(onDiameter);
}

Vector3 RayToGround(const engine::Ray& r) {
    // The level test is repeated here because a distance of zero would give the ray's origin
    // instead of the zero vector.
    return Approximately(r.Direction.y, 0) ? Vector3() : r.GetPoint(RayDistanceToGround(r));
}

float RayDistanceToGround(const engine::Ray& r) {
    return Approximately(r.Direction.y, 0) ? 0 : -r.Origin.y / r.Direction.y;
}

Vector3 ScreenToGround(Vector3 screenPos, const Ref<engine::Camera>& camera) {
    return RayToGround(OrMain(camera)->ScreenPointToRay(Vector2(screenPos)));
}

Vector3 ViewportToGround(Vector3 viewportPos, const Ref<engine::Camera>& camera) {
    return RayToGround(OrMain(camera)->ViewportPointToRay(Vector2(viewportPos)));
}

Vector3 FindGround(Vector3 position, Vector3 up, int layerMask) {
    engine::RaycastHit hit;
    const engine::QueryFilter filter{.LayerMask = layerMask};
    // Starting at `position + up` also finds ground that lies above the position, by up to the
    // length of `up`.
    return engine::Physics::Raycast(position + up, -up, engine::Infinity, filter, hit) ? hit.Point : position;
}

} // namespace Core::Util
