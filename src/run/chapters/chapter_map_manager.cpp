/*
 * Builds the chapter widgets, then moves one anchor along z past them and keeps the selection in
 * step with it. Messages from the menus show and hide the map. While it is shown, Update turns the
 * pointer's state into m_Down, m_Speed and m_Direction, derives one movement from them and applies
 * it to the anchor, after which the widget near the anchor is selected and handed to the hub.
 * m_Speed is a magnitude and m_Direction its sign; a positive movement lowers the anchor's z.
 */
#include "run/chapters/chapter_map_manager.h"

#include "core/logging/debug_util.h"
#include "engine/base/log.h"
#include "engine/gfx/camera.h"
#include "engine/input/input.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "hub/main_hub_menu.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/chapter_select_widget.h"
#include "run/chapters/dungeon_map_manager.h"
#include "run/chapters/hub_map_input.h"
#include "ui/menus/menu_manager.h"
#include "ui/menus/menu_message.h"
#include "ui/util/input_behaviours.h"

QUOR_REGISTER(ChapterMapLocator) {}

Vector3 ChapterMapLocator::GetSceenPosition() const {
    return ChapterMapManager::Camera()->WorldToScreenPoint(GetTransform()->Position());
}

QUOR_REGISTER(ChapterMapManager) {
    QUOR_FIELDS(m_MapAnchor, m_MaxZ, m_MinZ, m_SpeedDecay, m_MinSpeed, m_AutoPilotSpeedThreshold, m_SelectionThreshold,
                m_SoftBoundsDistance, m_LerpSoftBounds, m_SourceChapterSelect, m_MapCamera);
}

Ref<engine::Camera> ChapterMapManager::Camera() {
    Ref<ChapterMapManager> map;
    // The map is found as a director only while it is shown, and it may have no camera of its own;
    // either case falls back to the main camera.
    return MonoDirector::TryGet(map) && map->m_MapCamera ? map->m_MapCamera : engine::Camera::Main();
}

namespace {

/// The steps that the map can show: a step whose chapter row is missing is left out, and said so.
std::vector<Ref<CampaignData>> ShownSteps() {
    std::vector<Ref<CampaignData>> steps;
    for (const Ref<CampaignData>& step : CampaignDB::GetValues()) {
        // Leaving a step out moves the later ones up: if the third of five steps has no chapter,
        // the fourth gets widget index 2 and the third marker. Widget indices are therefore not
        // campaign indices.
        if (ChapterDataDB::GetOrDefault(step->ChapterID())) {
            steps.push_back(step);
            continue;
        }
        Core::DebugUtil::Error("[Chapter Map Manager] - Campaign ", step->ID(), " has no chapter ", step->ChapterID(),
                               "; it is left off the map");
    }
    return steps;
}

} // namespace

void ChapterMapManager::Awake() {
    BuildWidgets();
    if (m_MapCamera) m_MapCamera->RenderPostProcessing = true;
    GetSceneObject()->SetActive(false);
    // ShowMap is reached only through the Opened message, so the map must go on listening while
    // its scene object is inactive.
    MenuMessage::RegisterAction(MenuMessage::Type::Opened, Bind(this, &ChapterMapManager::OnMenuOpened));
    MenuMessage::RegisterAction(MenuMessage::Type::Refocused, Bind(this, &ChapterMapManager::OnMenuRefocused));
}

void ChapterMapManager::OnDestroy() {
    MenuMessage::DeregisterAction(MenuMessage::Type::Opened, Bind(this, &ChapterMapManager::OnMenuOpened));
    MenuMessage::DeregisterAction(MenuMessage::Type::Refocused, Bind(this, &ChapterMapManager::OnMenuRefocused));
}

void ChapterMapManager::BuildWidgets() {
    const std::vector<Ref<CampaignData>> steps = ShownSteps();
    m_Widgets.reserve(steps.size());
    m_Locators.reserve(steps.size());
    GetComponentsInChildren(true, m_Locators);
    // Steps and markers are paired by position, the markers in the order in which the search
    // returned them. With 12 steps and 10 markers, 10 widgets are made; spare markers stay in
    // m_Locators, so there can be more locators than widgets.
    const size_t count = std::min(steps.size(), m_Locators.size());
    for (size_t i = 0; i < count; ++i) {
        const Ref<ChapterSelectWidget> widget = engine::Instantiate(m_SourceChapterSelect);
        // Its world canvas is drawn and tapped through the map's camera.
        if (const auto canvas = widget->GetComponent<engine::Canvas>()) canvas->SetWorldCamera(m_MapCamera);
        widget->GetSceneObject()->SetActive(true);
        widget->Initialize(steps[i], m_Locators[i]);
        // The widget takes its place from the marker: it is parented without keeping its world
        // position and then set to the marker's origin.
        widget->GetTransform()->SetParent(m_Locators[i]->GetTransform(), false);
        widget->GetTransform()->SetLocalPosition({});
        m_Widgets.push_back(widget);
    }
    m_SourceChapterSelect->GetSceneObject()->SetActive(false);
    // With no widgets the bounds keep their configured values, and front() below is not called on
    // what may be an empty list.
    if (count == 0) return;
    // From here on the bounds come from the markers in use and replace the configured ones.
    m_MinZ = m_MaxZ = m_Locators.front()->GetTransform()->Position().z;
    for (size_t i = 0; i < count; ++i) {
        const float z = m_Locators[i]->GetTransform()->Position().z;
        m_MinZ = std::min(m_MinZ, z);
        m_MaxZ = std::max(m_MaxZ, z);
    }
    // The distance between anchor and source widget, as laid out in the scene, is what puts a
    // widget under the anchor. With the anchor at -10 and the source at 0 the offset is -10, so
    // widgets from 0 to 40 give the anchor bounds of -10 to 30.
    m_Offset = m_MapAnchor->Position().z - m_SourceChapterSelect->GetTransform()->Position().z;
    m_MinZ += m_Offset;
    m_MaxZ += m_Offset;
}

void ChapterMapManager::OnMenuOpened(const GameMenu& menu) {
    // Overlays and popups lie over the map and leave it as it is; any other menu but the hub hides
    // it.
    if (dynamic_cast<const OverlayMenu*>(&menu) || dynamic_cast<const PopupMenu*>(&menu)) return;
    if (!dynamic_cast<const MainHubMenu*>(&menu)) return HideMap();
    // A refocus of the hub makes its next Opened message skip ShowMap, which would put the anchor
    // back on the hub's step. The exchange clears the flag, so one opening is skipped, however
    // many refocuses came before.
    if (std::exchange(m_MainHubWasRefocused, false)) return;
    ShowMap();
}

void ChapterMapManager::OnMenuRefocused(const GameMenu& menu) {
    if (dynamic_cast<const MainHubMenu*>(&menu)) m_MainHubWasRefocused = true;
}

void ChapterMapManager::ShowMap() {
    m_ScrollingByIndex = false;
    GetSceneObject()->SetActive(true);
    Ref<MainHubMenu> hub;
    const Ref<CampaignData> step =
        MenuManager::Instance()->TryGetMenu(hub) ? hub->SelectedCampaignData() : Ref<CampaignData>{};
    for (const Ref<ChapterSelectWidget>& widget : m_Widgets) {
        const bool selected = step && step->ID() == widget->Data()->ID();
        // The hub is the source of this choice, so the anchor is placed without reporting the
        // selection back to it. If there is no hub or no matching step, the anchor stays where it
        // was.
        if (selected) SetMapAnchorPosition(widget, 0);
        widget->OnOpen(selected);
    }
    Ref<DungeonMapManager> dungeonMap;
    if (MonoDirector::TryGet(dungeonMap)) dungeonMap->HideMap();
}

void ChapterMapManager::HideMap() {
    for (const Ref<ChapterSelectWidget>& widget : m_Widgets) widget->OnClose();
    GetSceneObject()->SetActive(false);
    // A hold or fling must not outlast the hiding, or the map would go on moving from an old
    // pointer position when it is shown again.
    m_Down = false;
    m_Speed = 0;
}

void ChapterMapManager::ScrollToChapterByIndex(int index, bool instant) {
    engine::Log::Info(Format("[Chapter Map Manager] - Scrolling to Chapter {0} / Instant: {1}", index, instant));
    // The cast keeps the bound signed: with no widgets it is 0 - 1 = -1 and index 0 is refused,
    // whereas an unsigned size would wrap round to a huge bound.
    if (index > static_cast<int>(m_Widgets.size()) - 1)
        return Core::DebugUtil::DevException(
            "You are asking to place the camera over a chapter that do not exist so far");
    m_WantedChapterIndex = index;
    if (!instant) {
        // Only the wish is noted here; MovementThisFrame steers to the index over the next frames.
        // The flag stays up after arrival, until a pointer press or ShowMap clears it.
        m_ScrollingByIndex = true;
        return;
    }
    const Ref<ChapterSelectWidget> widget = GetChapterWidgetByIndex(index);
    if (!widget) return;
    SetMapAnchorPosition(widget, 0);
    widget->OnOpen(true);
    // SetMapAnchorPosition only stores the selection. This call also updates the looks of all
    // widgets and tells the hub.
    SetSelected(GetClosest(m_SelectionThreshold));
}

// Returns to the index last asked for, or to the first widget if none has been.
void ChapterMapManager::ScrollToChapter() {
    ScrollToChapterByIndex(m_WantedChapterIndex, true);
}

void ChapterMapManager::ScrollToChapterNatural() {
    ScrollToChapterByIndex(m_WantedChapterIndex, false);
}

void ChapterMapManager::SetMapAnchorPosition(const Ref<ChapterSelectWidget>& widget, float zOffset) {
    m_Selected = widget;
    Vector3 position = m_MapAnchor->Position();
    // Mirrors DistanceOf: with a zOffset of 0 the widget's distance becomes 0, with 2 it becomes
    // 2. The anchor's x and y are kept.
    position.z = widget->Locator()->GetTransform()->Position().z + m_Offset + zOffset;
    m_MapAnchor->SetPosition(position);
}

// Null is allowed and deselects every widget, but the hub then keeps the chapter it had.
void ChapterMapManager::SetSelected(const Ref<ChapterSelectWidget>& widget) {
    m_Selected = widget;
    for (const Ref<ChapterSelectWidget>& each : m_Widgets) each->SetSelected(each == widget);
    Ref<MainHubMenu> hub;
    if (widget && MenuManager::Exists() && MenuManager::Instance()->TryGetMenu(hub)) hub->SetChapter(widget->Data());
}

float ChapterMapManager::DistanceOf(const ChapterSelectWidget& widget) const {
    // With an offset of -10, a widget at 20 and the anchor at 13, this gives 13 - (20 - 10) = 3.
    return m_MapAnchor->Position().z - (widget.Locator()->GetTransform()->Position().z + m_Offset);
}

Ref<ChapterSelectWidget> ChapterMapManager::GetClosest(float threshold) const {
    return HubMapInput::GetClosest(m_Widgets, threshold,
                                   [this](const ChapterSelectWidget& widget) { return DistanceOf(widget); });
}

Ref<ChapterSelectWidget> ChapterMapManager::GetClosestInDirection() const {
    return HubMapInput::GetClosestInDirection(m_Widgets, m_Direction,
                                              [this](const ChapterSelectWidget& widget) { return DistanceOf(widget); });
}

// An index out of range on either side is reported and gives a null reference, which the caller
// has to test.
Ref<ChapterSelectWidget> ChapterMapManager::GetChapterWidgetByIndex(int index) const {
    const int count = static_cast<int>(m_Widgets.size());
    if (index >= count)
        return Core::DebugUtil::DevExceptionReturnObject(Ref<ChapterSelectWidget>{},
                                                         "You are trying to reach a DungeonChapter widget index [{0}] "
                                                         "bigger than the amount of Widgets we have [{1}]",
                                                         index, count);
    if (index < 0)
        return Core::DebugUtil::DevExceptionReturnObject(
            Ref<ChapterSelectWidget>{}, "You are trying to reach a DungeonChapter widget index [{0}] less than zero",
            index);
    return m_Widgets[index];
}

// Takes the sign from from - to because MoveAnchor subtracts its movement: going from 10 to 9.5 in
// 0.02 seconds gives a speed of 25 and direction 1.
void ChapterMapManager::CalculateSpeed(float from, float to) {
    m_Speed = std::abs(from - to) / engine::Time::UnscaledDeltaTime();
    m_Direction = engine::Sign(from - to);
}

void ChapterMapManager::Update() {
    if (HubMapInput::IsPaused(false)) {
        // A button that opens a popup does so in the frame of its release, often before the map looks: the map
        // would never see that release and would follow the pointer once the popup has gone. It lets go instead.
        if (m_Down) LetGo();
        return;
    }
    HandlePointer();
    MoveAnchor(MovementThisFrame());
}

void ChapterMapManager::HandlePointer() {
    const Vector2 position = engine::Input::PointerPosition();
    if (engine::Input::WasPointerPressed()) {
        // Any press ends a scroll by index, even one that the interface keeps for itself on the
        // next line. Such a press leaves m_Down false, so its release is ignored too.
        m_ScrollingByIndex = false;
        if (Core::UI::InterceptInputBehaviour::IgnoreInput(position)) return;
        m_Down = true;
        m_LastPos = position;
        return;
    }
    if (!engine::Input::WasPointerReleased() || !m_Down) return;
    m_Down = false;
    // The fling is the pointer's last step over the ground, per second: 0.3 units in a frame of
    // 0.02 seconds make a speed of 15.
    const float fling = (HubMapInput::GroundZ(position, m_MapCamera) - HubMapInput::GroundZ(m_LastPos, m_MapCamera)) /
                        engine::Time::UnscaledDeltaTime();
    m_Direction = engine::Sign(fling);
    m_Speed = std::abs(fling);
    if (m_Speed < m_MinSpeed) LetGo();
}

void ChapterMapManager::LetGo() {
    m_Down = false;
    // The sign of the distance points the movement at the nearest widget: with the anchor beyond
    // it, the direction is positive and z falls. The minimum speed then lets the glide take over,
    // provided it lies below m_AutoPilotSpeedThreshold, as the defaults 1 and 5 do.
    if (const Ref<ChapterSelectWidget> nearest = GetClosest(0)) m_Direction = engine::Sign(DistanceOf(*nearest));
    m_Speed = m_MinSpeed;
}

float ChapterMapManager::MovementThisFrame() {
    const float deltaTime = engine::Time::UnscaledDeltaTime();
    float movement = 0;
    if (m_Down) {
        movement = HubMapInput::DragStep(m_LastPos, m_MapCamera);
    } else {
        const Ref<ChapterSelectWidget> target =
            m_ScrollingByIndex && m_WantedChapterIndex < static_cast<int>(m_Widgets.size())
                ? m_Widgets[m_WantedChapterIndex]
                : GetClosestInDirection();
        // A fast fling slides freely; once it is slower than the threshold, it glides to the
        // target. Without a target it just runs out.
        movement = target && m_Speed < m_AutoPilotSpeedThreshold
                       ? HubMapInput::GlideStep(m_Speed, m_MinSpeed, DistanceOf(*target), deltaTime)
                       : m_Direction * m_Speed * deltaTime;
    }
    // The decay is a share per frame, not per second. At the default 0.05, a speed of 15 is first
    // below the threshold of 5 after 22 frames.
    m_Speed = engine::Lerp(m_Speed, 0.0f, m_SpeedDecay);
    return movement;
}

void ChapterMapManager::MoveAnchor(float movement) {
    // A resting map stops here, so the hub is not told of the same selection every frame.
    if (engine::Approximately(movement, 0)) return;
    const float deltaTime = engine::Time::UnscaledDeltaTime();
    Vector3 position = m_MapAnchor->Position();
    const float from = position.z;
    float z = from - movement;
    if (z < m_MinZ) {
        // The anchor may pass the end by the soft distance at most: with m_MinZ at -10 and a
        // distance of 3, a z of -15 becomes -13.
        z = std::max(z, m_MinZ - m_SoftBoundsDistance);
        // Once let go and still heading outwards, the anchor is drawn to the bound instead.
        // CalculateSpeed then replaces the fling's speed with that of this small step, and if the
        // anchor was already past the bound, the direction turns inwards.
        if (!m_Down && m_Direction > 0) {
            z = engine::Lerp(from, m_MinZ, m_LerpSoftBounds * deltaTime);
            CalculateSpeed(from, z);
        }
    } else if (z > m_MaxZ) {
        z = std::min(z, m_MaxZ + m_SoftBoundsDistance);
        // The same at the far end, where outwards is the negative direction.
        if (!m_Down && m_Direction < 0) {
            z = engine::Lerp(from, m_MaxZ, m_LerpSoftBounds * deltaTime);
            CalculateSpeed(from, z);
        }
    }
    position.z = z;
    m_MapAnchor->SetPosition(position);
    // This has to follow SetPosition, as the distances are measured from the anchor's new place.
    SetSelected(GetClosest(m_SelectionThreshold));
}
