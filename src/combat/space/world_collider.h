#pragma once

#include <array>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/behaviour.h"

/// A convex obstacle outline in the ground plane, whose corners run clockwise seen from above. It registers in a table
/// of 100 when it first wakes and keeps the geometry of that moment; it never leaves, and a destroyed one is skipped.
class WorldCollider : public engine::Behaviour {
    QUOR_TYPE(WorldCollider);

public:
    static constexpr int Capacity = 100;

    /// Whether any registered outline touches the circle.
    static bool CheckCollisions(Vector2 position, float radius);
    /// Whether the segment crosses an edge of any registered outline.
    static bool CheckLineCollisions(Vector2 p1, Vector2 p2);

    /// The circle touches an edge, or its centre lies inside the outline.
    bool CheckCollision(Vector2 position, float radius) const;
    bool LineCollision(Vector2 p1, Vector2 p2) const;
    /// Where the lines through the two pairs meet, in slope form; not finite for parallel lines.
    static Vector2 LineIntersect(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4);

    // Editing the outline while a room is authored.
    int GetPointCount() const { return static_cast<int>(m_ControlPoints.size()); }
    /// The corner in the world, at height 0.
    Vector3 GetPoint(int index) const;
    Vector3 CalculateCenterPoint() const;
    /// Moves a corner, then the component to the outline's new centre, so that it stays in the middle.
    void SetPoint(Vector3 position, int index);
    /// Before the selected corner, halfway to the one before it.
    void InsertPoint();
    /// The selected corner, or the first; never below three.
    void RemovePoint();
    static bool CheckBounds(Vector3 origin, Vector3 normal, Vector3 point);

    int SelectedControlPoint = -1;

private:
    void Awake() override;

    std::vector<Vector2> m_ControlPoints{{-1, 0}, {0, -1}, {1, 1}};
    std::vector<Vector2> m_Verts;
    std::vector<Vector2> m_Edges;
    std::vector<float> m_EdgeLengths;
};
