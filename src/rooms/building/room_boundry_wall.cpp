/*
 * Shapes and places one wall of the room: its collider, its navigation obstacle, the top wall's
 * door recess and the art along the two sides. Setup makes the components on its first call and
 * only resizes them later, then hands on to PlaceWall, SetupDoor and LayPieces. The two art lists
 * grow to the greatest number of pieces needed so far and keep any surplus hidden, until ClearArt
 * empties them.
 */
#include "rooms/building/room_boundry_wall.h"

#include <algorithm>
#include <cmath>

#include "core/game_util.h"
#include "engine/base/containers.h"
#include "engine/base/random.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "rooms/bounds/room_bounds.h"

namespace {

constexpr float MinimumDoorDepth = 0.00001f;
constexpr float WallPiece = 5;
constexpr Vector3 ColliderCenter{0, 5, 6.5f};

// Local z runs outwards. Centred at 6.5 and 14 deep, the box reaches from -0.5 to 13.5, so its
// inner face lies half a unit on the room's side of the wall's origin; PlaceWall makes up for that
// half.
Vector3 ColliderSize(float span) {
    return {span, 20, 14};
}

} // namespace

void RoomBoundryWall::Setup(const RoomBounds& bounds, BoundPosition boundPos, const std::vector<Template>* wallArt,
                            const std::vector<Template>* singleWallArt) {
    m_BoundPosition = boundPos;
    const int width = bounds.Width();
    const int length = bounds.Length();
    const float doorDepth = bounds.Door().Depth();
    if (!m_Collider) {
        m_Collider = GetSceneObject()->AddComponent<engine::BoxCollider>();
        GetSceneObject()->SetLayer(GameUtil::LAYER_INDEX_ROOMBOUNDS);
        m_Obstacle = GetSceneObject()->AddComponent<engine::NavMeshObstacle>();
        m_Obstacle->Carve = true;
        m_Obstacle->CarveOnlyStationary = true;
    }
    // Door depth counts twice because the box is centred: width 11, length 20 and a recess of 3
    // give max(11, 26) + 4 = 30, so a side wall reaches z 15, past the recess's back at 13.
    const float span = std::max(static_cast<float>(width), 2 * doorDepth + static_cast<float>(length)) + 4;
    m_Collider->SetSize(ColliderSize(span));
    m_Collider->SetCenter(ColliderCenter);
    m_Obstacle->Size = {span, 2, 1};
    PlaceWall(width, length);
    if (boundPos == BoundPosition::Top) SetupDoor(doorDepth);
    if (!wallArt) return;

    const float halfLength = static_cast<float>(length) * 0.5f;
    const float x = (boundPos == BoundPosition::Right ? 1.0f : -1.0f) * static_cast<float>(width) * 0.5f;
    // Length 23 gives four 5-unit pieces at z -11.5, -6.5, -1.5 and 3.5, which fill up to 8.5,
    // then three single ones at 9, 10 and 11.
    const int pieces = static_cast<int>(std::floor(static_cast<float>(length) / WallPiece));
    LayPieces(m_WallArts, pieces, -halfLength, WallPiece, x, *wallArt, CountOf(*wallArt));
    const int singles = length - static_cast<int>(WallPiece) * pieces;
    const float firstSingle = -halfLength + WallPiece * static_cast<float>(pieces) + 0.5f;
    // New 1-unit pieces come from all entries but the last, unless there is only one.
    LayPieces(m_SingleWallArts, singles, firstSingle, 1, x, *singleWallArt, std::max(1, CountOf(*singleWallArt) - 1));
}

void RoomBoundryWall::PlaceWall(int width, int length) {
    const auto transform = GetTransform();
    // The enum's order is the number of quarter turns: Left, the fourth, turns by 270 degrees.
    transform->SetLocalRotation(engine::Euler({0, static_cast<float>(m_BoundPosition) * 90.0f, 0}));
    const float halfWidth = static_cast<float>(width) * 0.5f + 0.5f;
    const float halfLength = static_cast<float>(length) * 0.5f + 0.5f;
    switch (m_BoundPosition) {
        case BoundPosition::Top: transform->SetLocalPosition({0, 0, halfLength}); break;
        case BoundPosition::Right: transform->SetLocalPosition({halfWidth, 0, 0}); break;
        case BoundPosition::Bottom: transform->SetLocalPosition({0, 0, -halfLength}); break;
        case BoundPosition::Left: transform->SetLocalPosition({-halfWidth, 0, 0}); break;
    }
}

void RoomBoundryWall::SetupDoor(float doorDepth) {
    // One door collider follows the current door; a room without a recess puts the wall back on the bounds layer, so
    // that no collider of an earlier door is left standing in a later one.
    const bool hasDoor = doorDepth > MinimumDoorDepth;
    GetSceneObject()->SetLayer(hasDoor ? GameUtil::LAYER_INDEX_ROOMENDGAP : GameUtil::LAYER_INDEX_ROOMBOUNDS);
    if (!hasDoor) {
        if (m_DoorCollider) m_DoorCollider->SetActive(false);
        return;
    }
    if (!m_DoorCollider) {
        m_DoorCollider = engine::SceneObject::Create("DoorCollider", GetTransform());
        m_DoorCollider->SetLayer(GameUtil::LAYER_INDEX_ROOMBOUNDS);
        m_DoorCollider->AddComponent<engine::BoxCollider>();
    }
    const auto door = m_DoorCollider->GetComponent<engine::BoxCollider>();
    // Copies the wall's own box, so Setup must have sized that first.
    door->SetSize(m_Collider->Size());
    door->SetCenter(m_Collider->Center());
    m_DoorCollider->SetActive(true);
    m_DoorCollider->GetTransform()->SetLocalPosition(engine::Axis::Forward * doorDepth);
    m_DoorCollider->GetTransform()->SetLocalRotation(Quaternion{1, 0, 0, 0});
}

void RoomBoundryWall::LayPieces(std::vector<Ref<engine::SceneObject>>& pieces, int count, float firstZ, float step,
                                float x, const std::vector<Template>& choices, int drawFrom) {
    // Art hangs beside the wall, not under it, so the wall's turn and offset do not move it.
    const auto parent = GetTransform()->Parent();
    // With four pieces kept and two wanted, the first two are shown and moved, the others hidden.
    // A kept piece stays the template it was first drawn from.
    for (int index = 0; index < std::max(count, CountOf(pieces)); ++index) {
        if (index >= count) {
            pieces[index]->SetActive(false);
            continue;
        }
        if (index >= CountOf(pieces))
            pieces.push_back(Instantiate(At(choices, engine::Random::Range(0, drawFrom)), parent));
        pieces[index]->SetActive(true);
        pieces[index]->GetTransform()->SetLocalPosition({x, 0, firstZ + step * static_cast<float>(index)});
    }
}

void RoomBoundryWall::ClearArt() {
    for (const auto& art : m_WallArts) DestroyImmediate(art);
    for (const auto& art : m_SingleWallArts) DestroyImmediate(art);
    m_WallArts.clear();
    m_SingleWallArts.clear();
}

QUOR_ENUM(BoundPosition, Top, Right, Bottom, Left);

QUOR_REGISTER(RoomBoundryWall) {
    // The room builder makes the four walls of every room.
    type.Mark(engine::MadeByCode{});
    QUOR_FIELDS(m_Collider, m_Obstacle, m_BoundPosition, m_WallArts, m_SingleWallArts);
}
