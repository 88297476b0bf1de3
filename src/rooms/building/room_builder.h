#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/containers.h"
#include "engine/base/ref.h"

class RoomBoundryWall;
class RoomBounds;
class RoomExit;
class RoomLayoutData;
class SORoomEndcap;
class SORoomEndcapVariant;
class SORoomItemSkin;

namespace engine {
class BoxCollider;
class Light;
class SceneObject;
class Transform;
class Type;
} // namespace engine

namespace Rooms {
class RoomController;
class RoomExitColliderController;
class RoomItem;
class RoomItemDataRef;
class RoomItemSpawnBlocker;
class RoomItemSpawnerPlayer;
class RoomItemSpawnerRandomItemDataRef;
} // namespace Rooms

/// Turns one room's layout, skin and exit endcap into scene objects, and takes them down at the room's end. A run has
/// one builder. What every room needs (root, folders, walls, floor, exit trigger, player spawner) is made once and
/// reused; the endcaps and the items are made per room, the lighting and the wall art per skin.
class RoomBuilder : public virtual Object {
    QUOR_TYPE(RoomBuilder);

public:
    static constexpr std::string_view PERSIST_TAG = "Persist";
    static constexpr float FLOOR_COLLIDER_DEPTH = 20;
    static constexpr float FLOOR_COLLIDER_EXTRA_WIDTH = 10;
    static constexpr int32_t PLAYER_SPAWNER_ID = -9999;
    /// Rooms are from 1 to this many units on a side; a layout outside is built at the nearest size.
    static constexpr float MAX_ROOM_SIZE = 100;
    /// How far the navigation mesh keeps clear of walls and blocks: no more than the slightest unit's radius, since the
    /// move search keeps each unit its own radius from the walls and every spot it offers must lie on the mesh.
    static constexpr float NAV_AGENT_RADIUS = 0.3f;

    RoomBuilder();

    /// False, with an error, when the skin has no piece for the exit or the entrance: the endcaps that were made are
    /// taken down again, and the caller ends the run.
    bool BuildRoom(const Ref<RoomLayoutData>& layout, const Ref<SORoomItemSkin>& skin, const Ref<SORoomEndcap>& endcap);
    void DeconstructRoom();
    /// Renders every reflection probe of the scene, and logs how long that took.
    void RenderProbes();

    const Ref<RoomBounds>& Bounds() const { return m_Bounds; }
    const Ref<RoomLayoutData>& LayoutData() const { return m_ActiveLayout; }
    const Ref<SORoomItemSkin>& ActiveSkin() const { return m_ActiveSkin; }
    const Ref<engine::Light>& ShadowLight() const { return m_ShadowLight; }
    const Ref<SORoomEndcap>& EntranceEndcap() const { return m_EntranceEndcap; }
    const Ref<SORoomEndcap>& ExitEndcap() const { return m_ExitEndcap; }
    const Ref<SORoomEndcapVariant>& EntranceVariant() const { return m_EntranceVariant; }
    /// The variant that the current exit chose, or none.
    Ref<SORoomEndcapVariant> ExitVariant() const;
    const Ref<engine::SceneObject>& RoomRoot() const;
    const Ref<engine::SceneObject>& Entrance() const { return m_Entrance; }
    const Ref<engine::SceneObject>& Exit() const { return m_Exit; }
    const Ref<engine::SceneObject>& LightObject() const { return m_LightObject; }
    const std::vector<Ref<Rooms::RoomItem>>& RoomItems() const { return m_RoomItems; }
    const Ref<RoomBoundryWall>& Wall(int boundPosition) const;
    const Ref<Rooms::RoomItemSpawnerPlayer>& PlayerSpawner() const { return m_PlayerSpawner; }
    const Ref<engine::BoxCollider>& Floor() const { return m_Floor; }
    const Ref<Rooms::RoomExitColliderController>& ExitColliderController() const { return m_ExitColliderController; }

private:
    void ApplySkin(const Ref<SORoomItemSkin>& skin);
    void BuildLighting();
    void MakeRoot();
    bool ConstructEndcaps();
    Ref<engine::SceneObject> PlaceEndcap(const Ref<engine::SceneObject>& prefab, float z);
    void CheckRoomSize() const;
    void ConstructRoomItems();
    void BuildItem(const Ref<Rooms::RoomItemDataRef>& entry);
    Ref<Rooms::RoomItemDataRef> ChosenEntry(const Rooms::RoomItemSpawnerRandomItemDataRef& entry) const;
    Ref<engine::Transform> HierarchyRoot(const engine::Type& type);
    void PlacePlayerSpawner();
    void ConstructWalls();
    void ConstructExit();
    /// The room's navigation mesh, made current; agents go straight when the floor leaves no room to walk.
    void BuildNavMesh() const;
    void RemoveClutter();

    Ref<Rooms::RoomController> m_Controller;
    Ref<engine::Transform> m_RoomRoot;
    OrderedMap<const engine::Type*, Ref<engine::Transform>> m_HierarchyRoots;
    Ref<RoomBounds> m_Bounds;
    Ref<engine::Transform> m_ColliderFolder;
    Ref<RoomBoundryWall> m_LeftWall;
    Ref<RoomBoundryWall> m_RightWall;
    Ref<RoomBoundryWall> m_TopWall;
    Ref<RoomBoundryWall> m_BottomWall;
    Ref<engine::BoxCollider> m_Floor;
    Ref<Rooms::RoomExitColliderController> m_ExitColliderController;
    Ref<Rooms::RoomItemSpawnerPlayer> m_PlayerSpawner;
    Ref<engine::SceneObject> m_Entrance;
    Ref<engine::SceneObject> m_Exit;
    Ref<RoomExit> m_ExitController;
    Ref<engine::SceneObject> m_LightObject;
    Ref<engine::Light> m_ShadowLight;
    std::vector<Ref<Rooms::RoomItem>> m_RoomItems;
    Ref<Rooms::RoomItemSpawnBlocker> m_RoomItemSpawnBlocker;
    Ref<RoomLayoutData> m_ActiveLayout;
    Ref<SORoomItemSkin> m_ActiveSkin;
    Ref<SORoomEndcap> m_ExitEndcap;
    Ref<SORoomEndcap> m_EntranceEndcap;
    Ref<SORoomEndcapVariant> m_EntranceVariant;
};
