#pragma once

#include <vector>

#include "engine/scene/behaviour.h"

class RoomBounds;

namespace engine {
class BoxCollider;
class NavMeshObstacle;
} // namespace engine

/// Which edge of the room a wall stands on.
enum class BoundPosition { Top, Right, Bottom, Left };

/// One of the four walls of a room: it keeps units and projectiles in, carves the navigation mesh, and wears the
/// skin's wall art along the side walls. The builder keeps its walls for the whole run and sets them up for every
/// room; art pieces are shown, hidden and moved rather than made again.
class RoomBoundryWall : public engine::Behaviour {
    QUOR_TYPE(RoomBoundryWall);

public:
    using Template = Ref<engine::SceneObject>;

    /// Without `wallArt` no art is laid; `singleWallArt` must then be given whenever `wallArt` is.
    void Setup(const RoomBounds& bounds, BoundPosition boundPos, const std::vector<Template>* wallArt,
               const std::vector<Template>* singleWallArt);
    /// Destroys the art, so that the next set-up makes it from another skin.
    void ClearArt();

    BoundPosition GetBoundPosition() const { return m_BoundPosition; }
    const Ref<engine::BoxCollider>& Collider() const { return m_Collider; }
    const Ref<engine::NavMeshObstacle>& Obstacle() const { return m_Obstacle; }
    /// The 5-unit and 1-unit pieces, shown or hidden.
    const std::vector<Ref<engine::SceneObject>>& WallArts() const { return m_WallArts; }
    const std::vector<Ref<engine::SceneObject>>& SingleWallArts() const { return m_SingleWallArts; }
    /// The child that carries the room-bounds line at the back of a door recess, or none.
    const Ref<engine::SceneObject>& DoorCollider() const { return m_DoorCollider; }

private:
    void PlaceWall(int width, int length);
    void SetupDoor(float doorDepth);
    void LayPieces(std::vector<Ref<engine::SceneObject>>& pieces, int count, float firstZ, float step, float x,
                   const std::vector<Template>& choices, int drawFrom);

    Ref<engine::BoxCollider> m_Collider;
    Ref<engine::NavMeshObstacle> m_Obstacle;
    BoundPosition m_BoundPosition = BoundPosition::Top;
    std::vector<Ref<engine::SceneObject>> m_WallArts;
    std::vector<Ref<engine::SceneObject>> m_SingleWallArts;
    Ref<engine::SceneObject> m_DoorCollider;
};
