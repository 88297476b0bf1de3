/*
 * Breaks boxes, rectangles, circles, arcs and capsules into straight segments for DebugLines. The
 * overloads narrow down to a few that do the geometry: the 2D forms lift their points with
 * Vector2To3, and the shorter forms fill in the up axis. The screen-space forms place their points
 * through the main camera instead. Nothing is kept between calls.
 */
#include "core/debug/debug_draw.h"

#include "core/util/vector_util.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/debug_lines.h"

using engine::Cross;
using engine::DebugLines;
namespace Axis = engine::Axis;

namespace Core::DebugUtil {
namespace {

using Util::Vector2To3;

constexpr int CircleSegments = 20;
// The widest angle that one chord of an arc may span.
constexpr float DegreesPerChord = 5.0f;

void DrawLoop(const std::array<Vector3, 4>& corners, Color color, float duration) {
    for (size_t i = 0; i < corners.size(); ++i) {
        // The remainder joins the last corner to the first: for i = 3, (3 + 1) % 4 is 0.
        DebugLines::Draw(corners[i], corners[(i + 1) % corners.size()], color, duration);
    }
}

} // namespace

void DrawBox(Vector3 center, Color color, float size, float duration) {
    const auto tip = [&](Vector3 axis) { return center + axis * (size / 2); };
    // Listed in order round the centre, so that DrawLoop joins neighbours and not opposite tips.
    // With the four lines from each pole this makes 8 + 4 = 12 edges.
    const std::array waist{tip(Axis::Forward), tip(Axis::Right), tip(Axis::Back), tip(Axis::Left)};
    for (const Vector3& pole : {tip(Axis::Up), tip(Axis::Down)}) {
        for (const Vector3& corner : waist) DebugLines::Draw(pole, corner, color, duration);
    }
    DrawLoop(waist, color, duration);
}

void DrawSquare(Vector3 center, float halfWidth, Color color, float duration) {
    DrawRect(center, halfWidth, halfWidth, color, duration);
}

void DrawRect(Vector3 center, float halfWidth, float halfLength, Color color, float duration) {
    const Vector3 forward = Axis::Forward * halfLength;
    const Vector3 right = Axis::Right * halfWidth;
    // The corners go round the rectangle; in another order two of the sides would become
    // diagonals. Half sizes of 1 and 2 give a rectangle 2 wide and 4 long.
    DrawLoop({center + forward + right, center + forward - right, center - forward - right, center - forward + right},
             color, duration);
}

void DrawRect(Vector3 origin, Vector3 direction, float length, float width, Color color, float duration) {
    DrawRect(origin, direction, Axis::Up, length, width, color, duration);
}

void DrawRect(Vector3 origin, Vector3 direction, Vector3 normal, float length, float width, Color color,
              float duration) {
    // Its length is half the width only if `direction` and `normal` are perpendicular unit
    // vectors. A width of 4 then puts the long edges 2 to either side of the origin.
    const Vector3 side = Cross(direction, normal) * (width / 2);
    const Vector3 a = origin + side;
    const Vector3 b = origin - side;
    const Vector3 extent = direction * length;
    DebugLines::Draw(a, b, color, duration);
    DebugLines::Draw(a + extent, b + extent, color, duration);
    DebugLines::Draw(a, a + extent, color, duration);
    DebugLines::Draw(b, b + extent, color, duration);
}

void DrawLine(Vector3 p1, Vector3 p2, Color color, float duration) {
    DebugLines::Draw(p1, p2, color, duration);
}

void DrawRay2(Vector2 start, Vector2 direction, float height, Color color, float duration) {
    DrawLine2(start, start + direction, height, color, duration);
}

void DrawLine2(Vector2 p1, Vector2 p2, float height, Color color, float duration) {
    DebugLines::Draw(Vector2To3(p1, height), Vector2To3(p2, height), color, duration);
}

void DrawCircle(Vector3 center, Vector3 normal, float radius, Color color, float duration) {
    // Parallel vectors have a zero cross product, which would leave no spoke to turn. A normal
    // along the right axis, either way, is therefore crossed with forward. The comparison with 1
    // expects a unit normal.
    const bool alongRight = std::abs(engine::Dot(normal, Axis::Right)) >= 1 - Util::EPSILON;
    Vector3 spoke = Cross(normal, alongRight ? Axis::Forward : Axis::Right);
    // The cross product shrinks with the sine of the angle between the vectors: a normal 30
    // degrees from the right axis gives a length of 0.5, and without this step a circle of half
    // the radius.
    Util::Normalize(spoke);
    spoke *= radius;

    const Quaternion step = engine::AngleAxis(360.0f / CircleSegments, normal);
    for (int i = 0; i < CircleSegments; ++i) {
        // Each turn of 360 / 20 = 18 degrees starts from the last spoke, so the twentieth chord
        // ends where the first began.
        const Vector3 next = step * spoke;
        DebugLines::Draw(center + spoke, center + next, color, duration);
        spoke = next;
    }
}

void DrawCircle(Vector3 center, float radius, Color color, float duration) {
    DrawCircle(center, Axis::Up, radius, color, duration);
}

void DrawCircle2(Vector2 center, float height, float radius, Color color, float duration) {
    DrawCircle(Vector2To3(center, height), radius, color, duration);
}

void DrawArc(Vector3 center, Vector3 up, Vector3 forward, float degrees, Color color, float duration) {
    degrees = std::abs(degrees);
    // The added 1 keeps the count above zero for the division below. An arc of 90 degrees gets 90
    // / 5 + 1 = 19 chords of about 4.7 degrees, and one of 0 degrees gets a single chord.
    const int chords = engine::ToInt(degrees / DegreesPerChord + 1);
    const float step = degrees / static_cast<float>(chords);
    // Starting from the centre makes the loop's first line the sector's first straight edge; the
    // line after the loop is the second.
    Vector3 previous = center;
    for (int64_t i = 0; i <= chords; ++i) {
        // The angles run from minus half to plus half of the arc, so 90 degrees covers -45 to 45
        // around `forward`.
        const Vector3 point = center + engine::AngleAxis(step * static_cast<float>(i) - degrees / 2, up) * forward;
        DebugLines::Draw(previous, point, color, duration);
        previous = point;
    }
    DebugLines::Draw(previous, center, color, duration);
}

void DrawArc2(Vector2 center, Vector2 forward, float degrees, float height, Color color, float duration) {
    DrawArc(Vector2To3(center, height), Axis::Up, Vector2To3(forward), degrees, color, duration);
}

void DrawCapsule(Vector3 p1, Vector3 p2, float radius, Color color, float duration) {
    DrawCapsule(p1, p2, Axis::Up, radius, color, duration);
}

void DrawCapsule(Vector3 p1, Vector3 p2, Vector3 up, float radius, Color color, float duration) {
    DrawCircle(p1, up, radius, color, duration);
    DrawCircle(p2, up, radius, color, duration);
    // The sides touch the circles when the axis is perpendicular to `up`. With an axis along `up`
    // the product is zero, and both lines fall on the axis itself.
    const Vector3 side = Cross(engine::Normalized(p2 - p1), up) * radius;
    DebugLines::Draw(p1 + side, p2 + side, color, duration);
    DebugLines::Draw(p1 - side, p2 - side, color, duration);
}

void DrawCapsule(Vector3 p1, Vector3 direction, float length, float radius, Color color, float duration) {
    DrawCapsule(p1, p1 + direction * length, radius, color, duration);
}

void DrawCapsule2(Vector2 p1, Vector2 p2, float height, float radius, Color color, float duration) {
    DrawCapsule(Vector2To3(p1, height), Vector2To3(p2, height), radius, color, duration);
}

void DrawCapsule2(Vector2 p1, Vector2 direction, float height, float length, float radius, Color color,
                  float duration) {
    DrawCapsule2(p1, p1 + direction * length, height, radius, color, duration);
}

void DrawLineScreenSpace(Vector2 p1, Vector2 p2, Color color, float duration) {
    const Ref<engine::Camera> camera = engine::Camera::Main();
    if (!camera) return;
    // The result is a fixed world point, so a line with a longer duration does not follow the
    // camera.
    const auto place = [&](Vector2 point) { return camera->ScreenPointToRay(point).GetPoint(camera->NearClipPlane); };
    DebugLines::Draw(place(p1), place(p2), color, duration);
}

void DrawRectScreenSpace(const Rect& rect, Color color, float duration) {
    // Min and Max give two corners, and the other two mix their coordinates: from (0, 0) and (4,
    // 2) come (0, 2) and (4, 0).
    const Vector2 topLeft(rect.XMin(), rect.YMax());
    const Vector2 bottomRight(rect.XMax(), rect.YMin());
    DrawLineScreenSpace(rect.Min(), topLeft, color, duration);
    DrawLineScreenSpace(topLeft, rect.Max(), color, duration);
    DrawLineScreenSpace(rect.Max(), bottomRight, color, duration);
    DrawLineScreenSpace(bottomRight, rect.Min(), color, duration);
}

} // namespace Core::DebugUtil
