#pragma once

#include "engine/base/math.h"
#include "engine/base/ref.h"

class RoomLayoutData;

/// The recess of a room's exit beyond the north edge, and where the anchors of a lock in it go. It is set on the exit
/// endcap.
struct DoorDimensions {
    /// From the centre of the north edge; z is the depth of the recess.
    Vector3 DoorRootOffset() const { return m_DoorOffset; }
    /// Width and height.
    Vector2 DoorSize() const { return m_DoorSize; }
    Vector2 LockAnchorOffset() const { return m_LockAnchorOffset; }
    float Depth() const { return m_DoorOffset.z; }

    Vector3 DoorCenterOffset() const;
    Vector3 DoorEastAnchorOffset() const;
    Vector3 DoorWestAnchorOffset() const;

    Vector3 m_DoorOffset{0.0f};
    Vector2 m_DoorSize{3.0f, 6.0f};
    /// Outward and upward from the door's upper corner.
    Vector2 m_LockAnchorOffset{1.0f, 2.5f};
};

/// The current room's rectangle, centred on the origin with its width along x and its length along z, and its door.
/// Points are room-plane points (x, z). It keeps the last room's values until the next room is built.
class RoomBounds : public virtual Object {
    QUOR_TYPE(RoomBounds);

public:
    void Initialize(const RoomLayoutData& layout, const DoorDimensions& door);

    /// The exact rectangle of the layout.
    const Rect& Bounds() const { return m_Bounds; }
    /// `Bounds` reaching north into the door's recess.
    const Rect& ProjectileBounds() const { return m_ProjectileBounds; }
    const DoorDimensions& Door() const { return m_Door; }
    /// Rounded to whole units; 1 before the first room.
    int Width() const { return m_Width; }
    int Length() const { return m_Length; }
    float HalfWidth() const { return static_cast<float>(m_Width) * 0.5f; }
    float HalfLength() const { return static_cast<float>(m_Length) * 0.5f; }

    Vector3 North() const;
    Vector3 South() const;
    Vector3 East() const;
    Vector3 West() const;
    Vector3 DoorPosition() const;
    Vector3 DoorCenter() const;
    Vector3 DoorEastAnchor() const;
    Vector3 DoorWestAnchor() const;

    /// Whether a circle of radius `rad` lies inside; touching the edge counts.
    bool IsPointInRoom(Vector2 pos, float rad) const;
    /// A random point at least `rad` from every edge.
    Vector2 GetPosInRoom(float rad) const;
    /// Whether a circle at `position` moving `length` along `normalizedDirection` reaches an edge, and how far it
    /// gets; -1 for no hit, and 0 (with true) when it starts outside.
    bool CheckBoundsCollision(Vector2 normalizedDirection, float length, Vector2 position, float radius,
                              float& hitDistance) const;
    /// How far along the ray `l0 + t l` the line through `p0` with normal `n` lies; 0 for a ray along the line.
    static float LinePlane(Vector2 l0, Vector2 l, Vector2 p0, Vector2 n);
    void DebugDraw(float duration) const;

private:
    Rect m_Bounds{-0.5f, -0.5f, 1.0f, 1.0f};
    Rect m_ProjectileBounds{-0.5f, -0.5f, 1.0f, 1.0f};
    DoorDimensions m_Door;
    int m_Width = 1;
    int m_Length = 1;
};
