/*
 * Tests circles and line segments on the ground against polygons, with world x and z held as the x
 * and y of a Vector2. Awake turns the control points, which are relative to the transform, into
 * world corners, unit edges and edge lengths, and enters the collider in a shared table that the
 * static checks walk. The editing methods change only the control points and the transform, while
 * the tests read what Awake built, so an edit shows in them only after Awake has run.
 */
#include "combat/space/world_collider.h"

#include <cmath>

#include "core/logging/debug_util.h"
#include "engine/base/containers.h"
#include "engine/reflect/register.h"
#include "engine/scene/transform.h"

namespace {

// Weak references, so the table keeps no collider alive, and the slot of a destroyed one can be
// taken again.
std::array<Weak<WorldCollider>, WorldCollider::Capacity> s_Colliders;

/// Normalises in place and gives the length; a vector shorter than 1e-5 stays as it is and gives 1e-5.
float NormaliseFlat(Vector2& vector) {
    const float length = engine::Magnitude(vector);
    if (length < 1e-5f) return 1e-5f;
    vector /= length;
    return length;
}

// Negative when the offset points to the right of the edge: edge (1, 0) and offset (0.5, -0.5)
// give -0.5.
float Cross(Vector2 offset, Vector2 edge) {
    return offset.y * edge.x - offset.x * edge.y;
}

} // namespace

void WorldCollider::Awake() {
    if (m_ControlPoints.size() < 3) {
        Core::DebugUtil::Error("WorldCollider.Awake(): Collider has to few control points.");
        return;
    }
    const Vector3 origin = GetTransform()->Position();
    m_Verts.clear();
    for (const Vector2& point : m_ControlPoints) m_Verts.emplace_back(origin.x + point.x, origin.z + point.y);
    m_Edges.clear();
    m_EdgeLengths.clear();
    for (size_t i = 0; i < m_Verts.size(); ++i) {
        // The remainder closes the outline: with 4 corners, edge 3 runs from corner 3 back to
        // corner 0.
        Vector2 edge = m_Verts[(i + 1) % m_Verts.size()] - m_Verts[i];
        // This call also normalises the edge in place, so it must come before the edge is stored.
        m_EdgeLengths.push_back(NormaliseFlat(edge));
        m_Edges.push_back(edge);
    }
    for (auto& slot : s_Colliders) {
        const Ref<WorldCollider> held = slot.Lock();
        if (held) continue;
        slot = this;
        return;
    }
}

bool WorldCollider::CheckCollisions(Vector2 position, float radius) {
    for (const auto& slot : s_Colliders) {
        const Ref<WorldCollider> collider = slot.Lock();
        if (collider && collider->CheckCollision(position, radius)) return true;
    }
    return false;
}

bool WorldCollider::CheckLineCollisions(Vector2 p1, Vector2 p2) {
    // A segment shorter than about 0.003 has no usable direction and hits nothing.
    if (engine::SqrMagnitude(p2 - p1) < 1e-5f) return false;
    for (const auto& slot : s_Colliders) {
        const Ref<WorldCollider> collider = slot.Lock();
        if (collider && collider->LineCollision(p1, p2)) return true;
    }
    return false;
}

// True if the circle reaches an edge or its centre lies inside. The inside test wants the centre
// to the right of every edge, so it relies on a convex outline with clockwise corners, x to the
// right and y up. In the square (0,0), (0,2), (2,2), (2,0) the point (1,1) gives -1 for all four
// edges.
bool WorldCollider::CheckCollision(Vector2 position, float radius) const {
    bool inside = true;
    for (size_t i = 0; i < m_Verts.size(); ++i) {
        const Vector2 offset = position - m_Verts[i];
        // Clamping to the edge's length gives the nearest point of the edge itself, not of the
        // endless line through it.
        const float t = std::clamp(engine::Dot(offset, m_Edges[i]), 0.0f, m_EdgeLengths[i]);
        if (engine::SqrMagnitude(position - (m_Verts[i] + m_Edges[i] * t)) < radius * radius) return true;
        if (inside) inside = Cross(offset, m_Edges[i]) <= 1e-5f;
    }
    // Without corners the loop never runs and the flag stays true, so an empty outline is ruled
    // out here.
    return inside && !m_Verts.empty();
}

bool WorldCollider::LineCollision(Vector2 p1, Vector2 p2) const {
    Vector2 direction = p2 - p1;
    const float length = NormaliseFlat(direction);
    for (size_t i = 0; i < m_Verts.size(); ++i) {
        const Vector2 meet = LineIntersect(p1, p2, m_Verts[i], m_Verts[i] + m_Edges[i]);
        // Parallel lines divide by zero in LineIntersect and give an infinity or NaN, which means
        // no meeting point.
        if (!std::isfinite(meet.x) || !std::isfinite(meet.y)) continue;
        // LineIntersect works on endless lines, so the meeting point must also lie within both the
        // edge and the segment.
        const float alongEdge = engine::Dot(meet - m_Verts[i], m_Edges[i]);
        const float alongLine = engine::Dot(meet - p1, direction);
        if (alongEdge >= 0 && alongEdge <= m_EdgeLengths[i] && alongLine >= 0 && alongLine <= length) return true;
    }
    return false;
}

// Solves the two lines in slope form; the small term keeps an upright line from dividing by zero.
// (0,0)-(2,2) and (0,2)-(2,0) have slopes of about 1 and -1 and meet near (1,1).
Vector2 WorldCollider::LineIntersect(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4) {
    const float m1 = (p2.y - p1.y) / (p2.x - p1.x + 1e-5f);
    const float m2 = (p4.y - p3.y) / (p4.x - p3.x + 1e-5f);
    const float x = ((p3.y - p3.x * m2) - (p1.y - p1.x * m1)) / (m1 - m2);
    return {x, p1.y - p1.x * m1 + m1 * x};
}

Vector3 WorldCollider::GetPoint(int index) const {
    const Vector2 point = engine::At(m_ControlPoints, index);
    return Vector3(point.x, 0, point.y) + GetTransform()->Position();
}

Vector3 WorldCollider::CalculateCenterPoint() const {
    Vector3 sum;
    for (int i = 0; i < GetPointCount(); ++i) sum += GetPoint(i);
    return sum / static_cast<float>(GetPointCount());
}

// Moves one point, then moves the transform to the average of all points and takes the same shift
// off each of them, so that their world places hold. If the average ends up 1 to the right, the
// transform gains 1 in x and every point loses 1. The transform keeps its height.
void WorldCollider::SetPoint(Vector3 position, int index) {
    const Vector3 offset = position - GetTransform()->Position();
    engine::At(m_ControlPoints, index) = {offset.x, offset.z};
    const Vector3 center = CalculateCenterPoint();
    const Vector3 position3 = GetTransform()->Position();
    const Vector2 shift{center.x - position3.x, center.z - position3.z};
    GetTransform()->SetPosition({center.x, position3.y, center.z});
    for (Vector2& point : m_ControlPoints) point -= shift;
}

void WorldCollider::InsertPoint() {
    if (SelectedControlPoint < 0 || SelectedControlPoint >= GetPointCount()) return;
    const size_t selected = static_cast<size_t>(SelectedControlPoint);
    const size_t before = selected == 0 ? m_ControlPoints.size() - 1 : selected - 1;
    const Vector2 middle = (m_ControlPoints[selected] + m_ControlPoints[before]) * 0.5f;
    // The new point takes the selected index, so the selection now names it. For index 0 the
    // neighbour is the last point, and the front of the list lies between those two on the closed
    // outline.
    m_ControlPoints.insert(m_ControlPoints.begin() + static_cast<std::ptrdiff_t>(selected), middle);
}

void WorldCollider::RemovePoint() {
    // Three points must remain, the fewest Awake accepts.
    if (GetPointCount() <= 3) return;
    const int index = SelectedControlPoint >= 0 && SelectedControlPoint < GetPointCount() ? SelectedControlPoint : 0;
    m_ControlPoints.erase(m_ControlPoints.begin() + index);
}

bool WorldCollider::CheckBounds(Vector3 origin, Vector3 normal, Vector3 point) {
    // A point exactly on the plane gives 0 and does not count.
    return engine::Dot(normal, engine::Normalized(point - origin)) > 0;
}

QUOR_REGISTER(WorldCollider) {
    QUOR_FIELDS(m_ControlPoints, SelectedControlPoint);
}
