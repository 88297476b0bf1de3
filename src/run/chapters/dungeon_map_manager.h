#pragma once

#include <string>
#include <vector>

#include "core/services/mono_director.h"
#include "core/states/game_state_message.h"
#include "engine/base/math.h"

namespace engine {
class Camera;
class SceneObject;
class Transform;
} // namespace engine

class DungeonData;
class DungeonMapChapterNode;
class DungeonMapFloorNode;
class DungeonMapNode;
class MapShaderController;

/// The dungeon behind the dungeon menu: a zig-zag path of floor nodes running away from the camera, floor 1 nearest,
/// scrolled by drags and flings. The node nearest a line at a third of the screen's height is selected, and the menu's
/// play button follows it. After a new floor was completed, the map plays once the opening of the next floor.
///
/// While an unlock plays, it blocks all input; the block is released whenever the sequence pauses, the map hides or
/// the manager goes, so that a menu that opens meanwhile can be used.
class DungeonMapManager : public MonoDirectorBehaviour {
    QUOR_TYPE(DungeonMapManager);

public:
    enum class NodeUnlockState { None = 0, Initializing = 1, KeyFlyIn = 2, PathFX = 3, Complete = 4 };

    static constexpr float INITIAL_MAP_Z = -25.0f;
    static constexpr const char* FLOOR_UNLOCKED_KEY = "LastFloorUnlockedForDungeon";
    static constexpr float m_UnlockAnimationWait = 0.5f;

    /// The map camera while the manager is there, else the main camera.
    static Ref<engine::Camera> Camera();

    /// Builds the map when the dungeon is another than the last one, and shows it.
    void Initialize(const std::string& dungeonID, const std::string& chapterID);
    void RevealMap();
    void HideMap();
    void ScrollToNodeByIndex(int index, bool instant);
    void GoInstantSelectedFloor() { ScrollToNodeByIndex(m_WantedNode, true); }
    void GoScrollingSelectedFloor() { ScrollToNodeByIndex(m_WantedNode, false); }
    void SelectWantedNode(const Ref<DungeonMapNode>& node);
    void InitializeChapterNode();

    /// -1 when there is no dungeon or no account progress.
    int GetFloorsCompleted() const;
    int GetTotalFloors() const;
    Ref<DungeonData> GetCurrentDungeonData() const;
    /// Reading an absent value stores 0.
    int GetLastFloorUnlocked() const;
    void SetLastFloorUnlocked() const;
    Ref<DungeonMapNode> GetNodeByIndex(int index) const;
    const std::vector<Ref<DungeonMapNode>>& Nodes() const { return m_MapNodes; }
    const Ref<DungeonMapNode>& Selected() const { return m_SelectedNode; }
    NodeUnlockState UnlockState() const { return m_NodeUnlockState; }

    Vector3 GetPositionToAnchorMap(int index) const;
    Vector3 GetPositionToScrollByIndex(int index, bool instant) const;
    float CalculateDistanceToAnchor(const engine::Transform& node) const;
    /// Positive while the node lies below the selection line.
    float DistanceToSelectionLine(const DungeonMapNode& node) const;
    /// The same along the ground, in the units that the map moves by: how far the map must move to bring the node
    /// onto the line. The glide steps by it, so that it settles in a time that its speed sets, at any frame rate.
    float GroundDistanceToSelectionLine(const DungeonMapNode& node) const;
    Ref<DungeonMapNode> GetClosest(float threshold) const;
    Ref<DungeonMapNode> GetClosestInDirection() const;

private:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void ClearMap();
    void AddFloor(int floor);
    void PlaceTiles();
    Vector3 RevealPosition() const;
    void OnAppPause(const GameStateMessage::Pause& pause);
    void FollowClosest();
    /// False while the sequence waits or pauses the frame.
    bool AdvanceUnlockSequence();
    void HandlePointer();
    /// Ends a hold with no fling, so that the map glides to the nearest node.
    void LetGo();
    Ref<DungeonMapNode> NodeAtGroundPoint(Vector3 point) const;
    float MovementThisFrame();
    void MoveAnchor(float movement);
    void UpdateMenuPlayButton() const;
    void BlockInput(bool block);

    Ref<engine::Transform> m_MapAnchor;
    Ref<engine::Transform> m_NodeAnchor;
    float m_MaxZ = 100;
    float m_MinZ = 0;
    float m_SpeedDecay = 0.05f;
    float m_MinSpeed = 1;
    float m_AutoPilotSpeedThreshold = 5;
    float m_SoftBoundsDistance = 3;
    float m_LerpSoftBounds = 0.05f;
    float m_X_Offset = 2.5f;
    float m_Z_Offset = 8;
    Ref<DungeonMapFloorNode> m_FloorNodeTemplate;
    Ref<DungeonMapChapterNode> m_ChapterNode;
    std::vector<Ref<engine::SceneObject>> m_TileTemplates;
    Ref<engine::SceneObject> m_TileStartCap;
    Ref<engine::SceneObject> m_TileEndCap;
    float m_SelectionThreshold = 3;
    float m_SelectionZOffset = 5;
    Vector3 m_PathStart{};
    Ref<engine::Camera> m_MapCamera;
    Ref<MapShaderController> m_MapShaderController;
    float m_TapSelectionRange = 0.6f;
    float m_BannerTapSelectionHeight = 3.8f;
    int m_AmountToReduceFromInstantIndex = -1;
    int m_WantedNode = 0;
    float m_OverrideDirection = -1;
    float m_ScrollingSpeedByCommand = 5;

    std::vector<Ref<engine::SceneObject>> m_MapTiles;
    float m_MapEndZ = INITIAL_MAP_Z;
    std::vector<Ref<DungeonMapNode>> m_MapNodes;
    Ref<DungeonMapNode> m_SelectedNode;
    Vector2 m_LastPos{};
    float m_Speed = 0;
    float m_Direction = 1;
    float m_Offset = 0;
    bool m_Down = false;
    bool m_ScrollingToTapSelection = false;
    Vector3 m_PlacementStart{};
    Vector3 m_LastPlacement{};
    bool m_Right = false;
    std::string m_ChapterID;
    std::string m_DungeonID;
    int m_ChapterNumber = 0;
    int m_FloorsCompleted = -1;
    NodeUnlockState m_NodeUnlockState = NodeUnlockState::None;
    float m_UnlockAnimationTimer = m_UnlockAnimationWait;
    bool m_BlockingInput = false;
    Ref<engine::Camera> m_SwitchedOffCamera;
};
