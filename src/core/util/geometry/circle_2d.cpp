/*
 * Walks along circles to make lines of points, and finds where circles meet rays and other
 * circles. `GetCircle` joins two walks of `GetArc`. The intersections solve for the points
 * directly and give an empty list when there are none.
 */
#include "core/util/geometry/circle_2d.h"

#include "core/util/util.h"

using Core::Util::Approximately;
using engine::Distance;
using engine::Dot;
using engine::Normalized;

namespace {

constexpr size_t MaxArcPoints = 10'000;

Vector2 PullOntoCircle(const Circle2D& circle, Vector2 point) {
    return circle.center + Normalized(point - circle.center) * circle.radius;
}

Vector2 SnapToCircle(const Circle2D& circle, Vector2 point) {
    return Approximately(Distance(point, circle.center), circle.radius) ? point : PullOntoCircle(circle, point);
}

} // namespace

// Each step goes `intervalLength` along the tangent and is pulled back onto the circle, so the
// points lie slightly closer together than that: with an interval equal to the radius a step turns
// 45 degrees and spans about 0.77 radii. Ends within one interval of each other give just those
// two points, whatever the direction.
std::vector<Vector2> Circle2D::GetArc(Vector2 startPoint, Vector2 endPoint, float intervalLength,
                                      bool clockwise) const {
    endPoint = SnapToCircle(*this, endPoint);
    const float step = clockwise ? intervalLength : -intervalLength;
    std::vector<Vector2> points{SnapToCircle(*this, startPoint)};
    // The limit leaves room for the end point, and it also ends a walk whose interval is zero.
    while (Distance(points.back(), endPoint) > intervalLength && points.size() < MaxArcPoints - 1) {
        const Vector2 inward = Normalized(center - points.back());
        points.push_back(PullOntoCircle(*this, points.back() + Vector2(-inward.y, inward.x) * step));
    }
    points.push_back(endPoint);
    return points;
}

// Two halves are needed because an arc from a point to itself would stop at once. The leftmost
// point appears twice, as the end of one half and the start of the other.
std::vector<Vector2> Circle2D::GetCircle(float intervalLength) const {
    const Vector2 right = center + Vector2(radius, 0);
    const Vector2 left = center - Vector2(radius, 0);
    std::vector<Vector2> points = GetArc(right, left, intervalLength);
    const std::vector<Vector2> top = GetArc(left, right, intervalLength);
    points.insert(points.end(), top.begin(), top.end());
    return points;
}

std::vector<Vector2> Circle2D::Intersection(const engine::Ray2D& ray) const {
    const Vector2 offset = ray.Origin - center;
    const float a = Dot(ray.Direction, ray.Direction);
    const float b = 2 * Dot(ray.Direction, offset);
    const float discriminant = b * b - 4 * a * (Dot(offset, offset) - sqrRadius());
    // A direction of zero length would divide by zero below.
    if (discriminant < 0 || a == 0) return {};

    const float root = std::sqrt(discriminant);
    // The larger root lies further along the direction. For a unit circle at the origin and a ray
    // from (-3, 0) along x, the roots are 4 and 2, which give (1, 0) and then (-1, 0).
    const Vector2 farther = ray.GetPoint((root - b) / (2 * a));
    if (Approximately(discriminant, 0) || engine::Magnitude(offset) < radius) return {farther};
    return {farther, ray.GetPoint((-b - root) / (2 * a))};
}

std::vector<Vector2> Circle2D::Intersection(const Circle2D& circle) const {
    const float distance = Distance(center, circle.center);
    const float reach = radius + circle.radius;
    if (distance <= Core::Util::EPSILON) return {};
    if (Approximately(distance, reach)) return {engine::Lerp(center, circle.center, radius / reach)};
    if (distance > reach || distance + std::min(radius, circle.radius) < std::max(radius, circle.radius)) return {};

    const Vector2 towards = Normalized(circle.center - center);
    // The distance from this centre to the line through both crossings. Two circles of radius 5
    // with centres 6 apart give 3, and the crossings lie 4 to either side.
    const float along = (distance * distance + sqrRadius() - circle.sqrRadius()) / (2 * distance);
    // Rounding can take the square just below zero where the circles touch from inside.
    const Vector2 across = Vector2(towards.y, -towards.x) * std::sqrt(std::max(sqrRadius() - along * along, 0.0f));
    const Vector2 base = center + towards * along;
    return {base + across, base - across};
}
