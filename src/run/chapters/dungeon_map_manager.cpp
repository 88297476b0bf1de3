/*
 * Runs the scrolling map of one dungeon's floors. Initialize builds a node per floor and the
 * ground tiles when the dungeon changes, then reveals the map by swapping cameras; HideMap swaps
 * them back. While the map camera is on, Update selects the node nearest to a line on the screen,
 * steps through the unlock animation of a newly opened floor, reads the pointer and moves the map
 * anchor along z. Pointer and commands both act through m_Speed, m_Direction and the selected
 * node, which MovementThisFrame turns into a step. Input blocked for the animation is global, so
 * each way out of the map gives it back.
 */
#include "run/chapters/dungeon_map_manager.h"

#include "account/account_progress.h"
#include "core/logging/debug_util.h"
#include "core/player_prefs.h"
#include "core/util/geometry/geometry_util.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "engine/input/input.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "fx/maps/map_shader_components.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/chapter_map_manager.h"
#include "run/chapters/dungeon_data.h"
#include "run/chapters/dungeon_map_nodes.h"
#include "run/chapters/dungeon_menu.h"
#include "run/chapters/hub_map_input.h"
#include "ui/menus/menu_manager.h"
#include "ui/util/input_behaviours.h"

using Core::UI::InterceptInputBehaviour;

namespace {

/// The camera's own switch; its class hides the behaviour's with the list of enabled cameras.
bool IsOn(const engine::Camera& camera) {
    return static_cast<const engine::Behaviour&>(camera).Enabled();
}

} // namespace

QUOR_REGISTER(DungeonMapManager) {
    QUOR_FIELDS(m_MapAnchor, m_NodeAnchor, m_MaxZ, m_MinZ, m_SpeedDecay, m_MinSpeed, m_AutoPilotSpeedThreshold,
                m_SoftBoundsDistance, m_LerpSoftBounds, m_X_Offset, m_Z_Offset, m_FloorNodeTemplate, m_ChapterNode,
                m_TileTemplates, m_TileStartCap, m_TileEndCap, m_SelectionThreshold, m_SelectionZOffset, m_PathStart,
                m_MapCamera, m_MapShaderController, m_TapSelectionRange, m_BannerTapSelectionHeight,
                m_AmountToReduceFromInstantIndex, m_WantedNode, m_OverrideDirection, m_ScrollingSpeedByCommand);
}

// Falls back to the main camera while no dungeon map exists.
Ref<engine::Camera> DungeonMapManager::Camera() {
    Ref<DungeonMapManager> map;
    return MonoDirector::TryGet(map) ? map->m_MapCamera : engine::Camera::Main();
}

void DungeonMapManager::Awake() {
    for (const auto& tile : m_TileTemplates) tile->SetActive(false);
    // Registered until OnDestroy, so the callback can arrive while the map is hidden and has to
    // check for that itself.
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnAppPause, Bind(this, &DungeonMapManager::OnAppPause));
}

// A map disabled in the middle of the unlock animation gets no further Update to release the
// input, so it is released here.
void DungeonMapManager::OnDisable() {
    BlockInput(false);
    MonoDirectorBehaviour::OnDisable();
}

void DungeonMapManager::OnDestroy() {
    BlockInput(false);
    GameStateMessage::DeregisterAction(GameStateMessage::Type::OnAppPause, Bind(this, &DungeonMapManager::OnAppPause));
}

// Building is skipped when the same dungeon is opened again: nodes, completed count and unlock
// state stay, and the map is just revealed.
void DungeonMapManager::Initialize(const std::string& dungeonID, const std::string& chapterID) {
    m_Speed = 0;
    if (m_MapShaderController) {
        // Switched off first so that a controller that was already active is activated afresh at
        // each opening.
        m_MapShaderController->GetSceneObject()->SetActive(false);
        m_MapShaderController->GetSceneObject()->SetActive(true);
    }
    if (dungeonID != m_DungeonID) {
        ClearMap();
        // Must be set before the counts below, which all look up their data by this ID.
        m_DungeonID = dungeonID;
        m_ChapterID = chapterID;
        m_FloorsCompleted = GetFloorsCompleted();
        m_Offset = m_MapAnchor->Position().z;
        // Numbers count from 1; with an unknown chapter the previous number stays.
        if (const Ref<ChapterData> chapter = ChapterDataDB::GetOrDefault(chapterID))
            m_ChapterNumber = CampaignDB::CampaignIndexForChapter(*chapter) + 1;
        const int total = GetTotalFloors();
        m_NodeUnlockState = NodeUnlockState::None;
        // True when more floors are complete than were last shown and another floor follows. With
        // 3 complete, 2 stored and 8 in total the animation is due; with 8 complete there is
        // nothing left to open, and with 0 complete the first floor needs no animation.
        if (GetLastFloorUnlocked() < m_FloorsCompleted && m_FloorsCompleted < total) {
            m_NodeUnlockState = NodeUnlockState::Initializing;
            m_UnlockAnimationTimer = m_UnlockAnimationWait;
        }
        m_FloorNodeTemplate->GetSceneObject()->SetActive(false);
        // The template's place is where the path begins, and AddFloor measures from it.
        m_PlacementStart = m_LastPlacement = m_FloorNodeTemplate->GetTransform()->Position();
        if (m_ChapterNode) m_ChapterNode->GetSceneObject()->SetActive(false);
        for (int floor = 1; floor <= total; ++floor) AddFloor(floor);
        // Known only after the loop, as it follows from the place of the last floor.
        m_MaxZ = m_LastPlacement.z + m_SelectionZOffset;
        PlaceTiles();
    }
    RevealMap();
}

// Returns the map to its state before the first build, including the side the path starts on and
// the z at which tiles begin.
void DungeonMapManager::ClearMap() {
    for (const Ref<DungeonMapNode>& node : m_MapNodes) {
        // Floor nodes are copies made by AddFloor. The chapter node belongs to the scene and is
        // reused, so it merely leaves the list.
        if (Cast<DungeonMapFloorNode>(node)) engine::Destroy(node->GetSceneObject());
    }
    m_MapNodes.clear();
    m_SelectedNode = nullptr;
    for (const auto& tile : m_MapTiles) engine::Destroy(tile);
    m_MapTiles.clear();
    m_Right = false;
    m_MapEndZ = INITIAL_MAP_Z;
}

// Floors count from 1 and must be added in order, since floor n lands at index n - 1 and its
// sideways place depends on the one before.
void DungeonMapManager::AddFloor(int floor) {
    const int completed = m_FloorsCompleted;
    const bool pendingUnlock = floor == completed && m_NodeUnlockState != NodeUnlockState::None;
    const bool open = floor <= completed + 1 && !pendingUnlock;
    const Ref<DungeonMapFloorNode> node = engine::Instantiate(m_FloorNodeTemplate, m_NodeAnchor);
    node->GetSceneObject()->SetActive(true);
    node->Initialize(m_ChapterNumber, floor, open, completed >= floor);
    node->GetTransform()->SetLocalScale({1, 1, 1});
    // The path steps aside and back in turn, starting to the left.
    m_LastPlacement.x += m_Right ? m_X_Offset : -m_X_Offset;
    m_Right = !m_Right;
    // Measured from the start rather than from the previous floor: with a start of 0 and a z
    // offset of 2, floor 3 stands at z 6. The x value alternates between one offset left of the
    // start and the start itself.
    m_LastPlacement.z = m_PlacementStart.z + static_cast<float>(floor) * m_Z_Offset;
    node->GetTransform()->SetPosition(m_LastPlacement);
    m_MapNodes.emplace_back(node);
    if (!open) node->SetLockedLook();
    node->Deselect();
}

// Lays tiles from the current end of the map until they reach 25 units past the last floor or
// there are as many tiles as nodes, whichever comes first. Nodes must be placed before.
void DungeonMapManager::PlaceTiles() {
    if (m_TileStartCap) m_TileStartCap->SetActive(false);
    if (m_TileEndCap) m_TileEndCap->SetActive(false);
    // Also keeps the modulo below from dividing by zero.
    if (m_TileTemplates.empty()) return;
    const Vector3 anchor = m_NodeAnchor->Position();
    while (m_MapEndZ < m_LastPlacement.z + 25 && m_MapTiles.size() < m_MapNodes.size()) {
        // Templates take turns: with three of them, the fourth tile uses the first again.
        const auto& tileTemplate = m_TileTemplates[m_MapTiles.size() % m_TileTemplates.size()];
        const Ref<engine::SceneObject> tile = engine::Instantiate(tileTemplate, m_NodeAnchor);
        tile->GetTransform()->SetPosition({anchor.x, anchor.y, m_MapEndZ});
        tile->SetActive(true);
        m_MapTiles.push_back(tile);
        // A tile covers a tenth of its z scale in world units, so a scale of 100 moves the end on
        // by 10.
        m_MapEndZ += tile->GetTransform()->LocalScale().z * 0.1f;
    }
}

// The anchor place for the node after the completed floors, the same as GetPositionToAnchorMap
// gives for that index. With 3 complete, a z offset of 2 and a selection offset of 1 it is 1 + 6 -
// 0.5 = 6.5.
Vector3 DungeonMapManager::RevealPosition() const {
    return {0, 0, m_SelectionZOffset + m_Z_Offset * static_cast<float>(m_FloorsCompleted) - 0.5f};
}

void DungeonMapManager::RevealMap() {
    // Remembered because the lookup in HideMap may give a different camera by then.
    m_SwitchedOffCamera = ChapterMapManager::Camera();
    if (m_SwitchedOffCamera) m_SwitchedOffCamera->SetEnabled(false);
    m_MapAnchor->SetLocalPosition(RevealPosition());
    // Also starts the work in Update, which does nothing while this camera is off.
    m_MapCamera->SetEnabled(true);
    m_Speed = 0;
}

void DungeonMapManager::HideMap() {
    // Once the camera is off, Update returns before it could release the input.
    BlockInput(false);
    // The camera switched off may be the main one, when the chapter map was hidden then.
    if (m_SwitchedOffCamera) m_SwitchedOffCamera->SetEnabled(true);
    m_SwitchedOffCamera = nullptr;
    if (const auto chapterCamera = ChapterMapManager::Camera()) chapterCamera->SetEnabled(true);
    m_MapCamera->SetEnabled(false);
}

// Acts on resuming, not on pausing, and returns a visible map to the next floor to play.
void DungeonMapManager::OnAppPause(const GameStateMessage::Pause& pause) {
    if (!pause.Paused && IsOn(*m_MapCamera)) m_MapAnchor->SetLocalPosition(RevealPosition());
}

// Without dungeon data or account progress the result is -1, which leaves even the first floor
// closed; 0 would open it.
int DungeonMapManager::GetFloorsCompleted() const {
    const Ref<DungeonData> dungeon = GetCurrentDungeonData();
    const Ref<AccountProgress> progress = Director::Get<AccountProgress>();
    return dungeon && progress ? progress->GetCampaignCompletedChapters(*dungeon) : -1;
}

int DungeonMapManager::GetTotalFloors() const {
    return DungeonChapterDataDB::GetCollectionCount(m_DungeonID);
}

Ref<DungeonData> DungeonMapManager::GetCurrentDungeonData() const {
    return DungeonDB::GetOrDefault(m_DungeonID);
}

// A dungeon without a stored value is given 0, so it counts as never having shown an opening.
int DungeonMapManager::GetLastFloorUnlocked() const {
    const std::string key = FLOOR_UNLOCKED_KEY + m_DungeonID;
    if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, 0);
    return PlayerPrefs::GetInt(key);
}

// Stores the completed count, which makes the comparison in Initialize fail from then on, so the
// same opening is not animated again.
void DungeonMapManager::SetLastFloorUnlocked() const {
    PlayerPrefs::SetInt(FLOOR_UNLOCKED_KEY + m_DungeonID, m_FloorsCompleted);
}

// The index counts from 0. Out of range it reports a developer error and gives an empty node, so
// callers check the result.
Ref<DungeonMapNode> DungeonMapManager::GetNodeByIndex(int index) const {
    const int count = static_cast<int>(m_MapNodes.size());
    if (index >= count)
        return Core::DebugUtil::DevExceptionReturnObject(
            Ref<DungeonMapNode>{},
            "You are trying to reach a DungeonMapNode index [{0}] bigger than the amount of Nodes we have [{1}]", index,
            count);
    if (index < 0)
        return Core::DebugUtil::DevExceptionReturnObject(
            Ref<DungeonMapNode>{}, "You are trying to reach a DungeonMapNode index [{0}] less than zero", index);
    return m_MapNodes[index];
}

// Makes the node the target of the scroll; null just clears the selection. The flag keeps
// FollowClosest from choosing another node on the way, until the speed has run out or the pointer
// is pressed.
void DungeonMapManager::SelectWantedNode(const Ref<DungeonMapNode>& node) {
    if (m_SelectedNode) m_SelectedNode->Deselect();
    m_SelectedNode = node;
    if (node) node->Select();
    m_ScrollingToTapSelection = true;
    m_Speed = 0.15f;
    UpdateMenuPlayButton();
}

void DungeonMapManager::ScrollToNodeByIndex(int index, bool instant) {
    const Ref<DungeonMapNode> node = GetNodeByIndex(index);
    if (!node) return;
    // Comes before the speed is set below, because it sets a speed of its own that must be
    // overridden.
    SelectWantedNode(node);
    m_MapAnchor->SetLocalPosition(GetPositionToScrollByIndex(index, instant));
    if (instant) {
        m_Speed = 0;
    } else {
        m_Speed = m_ScrollingSpeedByCommand;
        m_Direction = m_OverrideDirection;
    }
}

Vector3 DungeonMapManager::GetPositionToAnchorMap(int index) const {
    return {0, 0, m_Z_Offset * static_cast<float>(index) + m_SelectionZOffset - 0.5f};
}

// Without instant the anchor is put two steps short of the instant position, and the speed set by
// the caller covers the rest. For index 5, a z offset of 2, a selection offset of 1 and no
// adjustment that is 6.5 instead of 10.5.
Vector3 DungeonMapManager::GetPositionToScrollByIndex(int index, bool instant) const {
    // The adjustment is added, so it takes a negative value to aim at an earlier floor.
    const float steps = static_cast<float>(index + m_AmountToReduceFromInstantIndex);
    const float z = instant ? m_Z_Offset * steps + m_SelectionZOffset - 0.5f
                            : m_Z_Offset * (steps - 1) + m_SelectionZOffset - 0.5f - m_Z_Offset;
    return {0, 0, z};
}

// The node joins the same list as the floors, so selection and taps find it too. Added after the
// floors, it has the index behind the last of them.
void DungeonMapManager::InitializeChapterNode() {
    if (!m_ChapterNode) return;
    m_ChapterNode->Initialize(m_ChapterID);
    m_MapNodes.emplace_back(m_ChapterNode);
}

float DungeonMapManager::CalculateDistanceToAnchor(const engine::Transform& node) const {
    return m_MapAnchor->Position().z - (node.Position().z + m_Offset + m_SelectionZOffset);
}

// A fraction of the screen height, with 0 on the selection line. On a screen 1000 high, a node at
// y 200 gives 0.33 - 0.2 = 0.13.
float DungeonMapManager::DistanceToSelectionLine(const DungeonMapNode& node) const {
    const Vector3 screen = m_MapCamera->WorldToScreenPoint(node.GetTransform()->Position());
    return 0.33f - screen.y / static_cast<float>(engine::Screen::Height());
}

// The same gap in world units along z, as movement needs it. Both points are projected to the
// ground at the same screen x, because equal screen distances are not equal ground distances in a
// tilted or perspective view.
float DungeonMapManager::GroundDistanceToSelectionLine(const DungeonMapNode& node) const {
    const Vector3 screen = m_MapCamera->WorldToScreenPoint(node.GetTransform()->Position());
    const float line = 0.33f * static_cast<float>(engine::Screen::Height());
    const Vector3 at = Core::Util::ScreenToGround({screen.x, screen.y, 0}, m_MapCamera);
    const Vector3 under = Core::Util::ScreenToGround({screen.x, line, 0}, m_MapCamera);
    return under.z - at.z;
}

Ref<DungeonMapNode> DungeonMapManager::GetClosest(float threshold) const {
    return HubMapInput::GetClosest(m_MapNodes, threshold,
                                   [this](const DungeonMapNode& node) { return DistanceToSelectionLine(node); });
}

Ref<DungeonMapNode> DungeonMapManager::GetClosestInDirection() const {
    return HubMapInput::GetClosestInDirection(
        m_MapNodes, m_Direction, [this](const DungeonMapNode& node) { return DistanceToSelectionLine(node); });
}

// The switch it sets is shared by all input. The flag makes sure that this map releases just what
// it blocked itself, and that repeated calls do nothing.
void DungeonMapManager::BlockInput(bool block) {
    if (block == m_BlockingInput) return;
    m_BlockingInput = block;
    InterceptInputBehaviour::SetIgnoreAll(block);
}

void DungeonMapManager::Update() {
    if (!m_MapCamera || !IsOn(*m_MapCamera)) return;
    if (HubMapInput::IsPaused(true)) {
        // Whatever opened on top must be usable while the unlock waits.
        BlockInput(false);
        // It took the release of a held pointer too, which the map would otherwise wait for while following it.
        if (m_Down) LetGo();
        return;
    }
    // During a scroll to a wanted node, the nodes passed on the way must not take over the
    // selection.
    if (!m_ScrollingToTapSelection) FollowClosest();
    // While the unlock animation waits to begin, the frame ends here, with neither pointer nor
    // movement handled.
    if (!AdvanceUnlockSequence()) return;
    // Handled before the movement, so that a press or release already decides how the map moves in
    // this frame.
    HandlePointer();
    MoveAnchor(MovementThisFrame());
}

void DungeonMapManager::FollowClosest() {
    const Ref<DungeonMapNode> closest = GetClosest(m_SelectionThreshold);
    if (closest == m_SelectedNode) return;
    if (m_SelectedNode) m_SelectedNode->Deselect();
    if (closest) {
        // With no node in range, m_SelectedNode keeps the last one although its look is
        // deselected, so the map still has a node to glide back to.
        closest->Select();
        m_SelectedNode = closest;
    }
    UpdateMenuPlayButton();
}

// Returns whether the rest of the frame may run. After the initial wait that is true in each
// state, since the scroll of the sequence itself depends on MoveAnchor.
bool DungeonMapManager::AdvanceUnlockSequence() {
    if (m_NodeUnlockState == NodeUnlockState::None) return true;
    if (m_UnlockAnimationTimer > 0) {
        m_UnlockAnimationTimer -= engine::Time::DeltaTime();
        return false;
    }
    // Repeated in each frame of the sequence, because Update lifts the block while something is
    // open on top.
    BlockInput(true);
    // The completed count is also the index of the floor after them: with 3 complete, index 3 is
    // floor 4.
    const int next = m_FloorsCompleted;
    switch (m_NodeUnlockState) {
        case NodeUnlockState::Initializing: {
            ScrollToNodeByIndex(next, true);
            if (const auto done = Cast<DungeonMapFloorNode>(GetNodeByIndex(next - 1))) done->SetCompletedLook();
            if (const auto opening = Cast<DungeonMapFloorNode>(GetNodeByIndex(next))) opening->UnlockPath();
            m_NodeUnlockState = NodeUnlockState::PathFX;
            break;
        }
        case NodeUnlockState::PathFX: {
            const auto opening = Cast<DungeonMapFloorNode>(GetNodeByIndex(next));
            // Stays in this state until the path animation is finished. If the node is no floor,
            // there is nothing to wait for and the sequence moves on.
            if (opening && !opening->IsUnlockPathAnimationComplete()) break;
            if (opening) {
                opening->SetCurrentLook();
                opening->Unlock();
            }
            SelectWantedNode(opening);
            // Saved once the path animation has run, so a sequence cut off earlier is still due
            // when the map is next built.
            SetLastFloorUnlocked();
            m_NodeUnlockState = NodeUnlockState::Complete;
            break;
        }
        case NodeUnlockState::Complete:
            // Input returns when the scroll started by SelectWantedNode has all but stopped.
            if (std::abs(m_Speed) < 0.01f) {
                m_NodeUnlockState = NodeUnlockState::None;
                BlockInput(false);
            }
            break;
        default: break;
    }
    return true;
}

void DungeonMapManager::HandlePointer() {
    const Vector2 position = engine::Input::PointerPosition();
    if (engine::Input::WasPointerPressed()) {
        // A press on something that takes the input itself does not grab the map, and its release
        // is then ignored below.
        m_Down = !InterceptInputBehaviour::IgnoreInput(position);
        if (m_Down) {
            m_LastPos = position;
            // A new press takes control from a scroll in progress.
            m_ScrollingToTapSelection = false;
        }
        return;
    }
    if (!engine::Input::WasPointerReleased() || !m_Down) return;
    m_Down = false;
    const Vector3 from = Core::Util::ScreenToGround({m_LastPos.x, m_LastPos.y, 0}, m_MapCamera);
    const Vector3 to = Core::Util::ScreenToGround({position.x, position.y, 0}, m_MapCamera);
    // A release on a node selects it, even at the end of a drag, and no throw follows.
    if (const Ref<DungeonMapNode> hit = NodeAtGroundPoint(to)) return SelectWantedNode(hit);
    // World units per second on the ground: 0.4 units in a frame of 0.02 seconds throw the map at
    // 20.
    const float speed = (to.z - from.z) / engine::Time::UnscaledDeltaTime();
    m_Direction = engine::Sign(speed);
    m_Speed = std::abs(speed);
    // Too slow for a throw, so the map settles on the nearest node.
    if (m_Speed < m_MinSpeed) LetGo();
}

// Ends a drag without a throw: the map heads for the nearest node at minimum speed, or keeps its
// direction if there is none.
void DungeonMapManager::LetGo() {
    m_Down = false;
    const Ref<DungeonMapNode> nearest = GetClosest(0);
    m_Direction = nearest ? engine::Sign(DistanceToSelectionLine(*nearest)) : m_Direction;
    m_Speed = m_MinSpeed;
}

// The first match in floor order wins. A node is hit within the tap range around it, and an open
// floor also on its banner, a strip toward greater z. With a range of 1 and a banner height of 3,
// a point 2 further in z and 0.5 aside hits the banner alone.
Ref<DungeonMapNode> DungeonMapManager::NodeAtGroundPoint(Vector3 point) const {
    for (const Ref<DungeonMapNode>& node : m_MapNodes) {
        const Vector3 at = node->GetTransform()->Position();
        if (engine::Distance(at, point) < m_TapSelectionRange) return node;
        const auto floor = Cast<DungeonMapFloorNode>(node);
        const float below = point.z - at.z;
        if (floor && !floor->Locked() && below > 0 && below < m_BannerTapSelectionHeight &&
            std::abs(at.x - point.x) < m_TapSelectionRange)
            return node;
    }
    return nullptr;
}

// Picks one of three ways to move: following the pointer while held, gliding to the selected node
// once slow enough, or coasting on after a throw. Unscaled time keeps it independent of the game's
// time scale.
float DungeonMapManager::MovementThisFrame() {
    const float deltaTime = engine::Time::UnscaledDeltaTime();
    float movement = 0;
    if (m_Down) {
        movement = HubMapInput::DragStep(m_LastPos, m_MapCamera);
    } else if (m_SelectedNode && m_Speed < m_AutoPilotSpeedThreshold) {
        movement =
            HubMapInput::GlideStep(m_Speed, m_MinSpeed, GroundDistanceToSelectionLine(*m_SelectedNode), deltaTime);
    } else {
        movement = m_Direction * m_Speed * deltaTime;
    }
    // The speed loses a fixed share per frame, not per second: with a decay of 0.1, a speed of 20
    // becomes 18 in the next frame.
    m_Speed = engine::Lerp(m_Speed, 0.0f, m_SpeedDecay);
    if (m_Speed <= 0) m_ScrollingToTapSelection = false;
    return movement;
}

void DungeonMapManager::MoveAnchor(float movement) {
    if (engine::Approximately(movement, 0)) return;
    Vector3 position = m_MapAnchor->LocalPosition();
    // A positive movement lowers the anchor's z. The lower end is hard, while the upper end yields
    // by half the soft distance: with a maximum of 20 and a distance of 4 the anchor can reach 22.
    float z = std::clamp(position.z - movement, m_MinZ, m_MaxZ + m_SoftBoundsDistance * 0.5f);
    // The overshoot lasts while the pointer holds the map; after that each moving frame draws it
    // back toward the maximum.
    if (!m_Down && z > m_MaxZ) z = engine::Lerp(z, m_MaxZ, m_LerpSoftBounds);
    position.z = z;
    m_MapAnchor->SetLocalPosition(position);
}

// The map can run without the dungeon menu being open, and then there is no button to update.
void DungeonMapManager::UpdateMenuPlayButton() const {
    Ref<DungeonMenu> menu;
    if (MenuManager::Exists() && MenuManager::Instance()->TryGetOpenMenu(menu)) menu->UpdatePlayButton();
}
