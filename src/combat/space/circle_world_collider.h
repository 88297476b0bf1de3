#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "combat/enemies/move_collision.h"
#include "core/services/director.h"
#include "engine/scene/behaviour.h"

class CircleWorldColliderDirector;

/// A round obstacle of a room (a pillar, a pot, a water hole) that the move search tests against, registered with
/// the director while it is enabled.
class CircleWorldCollider : public engine::Behaviour {
    QUOR_TYPE(CircleWorldCollider);

public:
    MoveCollision CollisionType() const { return m_CollisionType; }
    float Radius() const { return m_Radius; }

private:
    void OnEnable() override;
    void OnDisable() override;

    MoveCollision m_CollisionType = MoveCollision::Wall;
    float m_Radius = 0.5f;
    Ref<CircleWorldColliderDirector> m_CircleWorldColliderDirector;
};

/// The round obstacles of the room, as a flat table of slots scanned with squared distances, and an index of the
/// one-unit tiles they stand on.
class CircleWorldColliderDirector : public IDirector {
public:
    static constexpr int Capacity = 600;

    struct Circle {
        bool Active = false;
        Vector2 Position;
        float Radius = 0;
        MoveCollision Mask{};
    };

    void Add(CircleWorldCollider& collider, float radius, MoveCollision collisionType);
    void Remove(CircleWorldCollider& collider);

    /// Whether the search's circle at its position overlaps an obstacle of its mask.
    bool CheckCollisions(Vector2 position, const MoveSearch& search) const;
    /// Sweeps the search's circle from its position; `hitDistance` is where it first enters a circle ahead.
    bool CheckCapsuleCollisions(Vector2 direction, float length, const MoveSearch& search, float& hitDistance) const;
    /// Whether the segment passes within a circle's radius; the search radius plays no part.
    bool CheckLineCollisions(Vector3 p1, Vector3 p2, MoveCollision mask) const;
    bool DoesTileExist(Tile tile, MoveCollision colliderSearchTypeMask) const;
    void DebugDraw(float duration) const;

    int StructCount() const { return m_StructCount; }
    /// Counts the obstacles added and removed: while it stands, every test answers as before.
    uint32_t Version() const { return m_Version; }
    const Circle& Slot(int index) const { return m_Structs.at(static_cast<size_t>(index)); }

private:
    std::map<const CircleWorldCollider*, int> m_Colliders;
    std::map<Tile, int> m_Tiles;
    std::array<Circle, Capacity> m_Structs{};
    int m_StructCount = 0;
    uint32_t m_Version = 0;
};
