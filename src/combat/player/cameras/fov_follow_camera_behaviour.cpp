/*
 * Works out where the battle camera should stand so that a chosen width of the room fills the view
 * around the hero. Awake hangs the locator cameras under a root transform of its own and files the
 * settings by name. Each update then picks settings by the room's camera type, moves that root,
 * and reads the chosen locator's resulting pose. The outcome is kept in `m_TargetOrientation` and
 * handed out on request, so an update that returns early leaves the former target in force.
 */
#include "combat/player/cameras/fov_follow_camera_behaviour.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "combat/player/cameras/follow_camera_punch.h"
#include "combat/player/cameras/main_camera.h"
#include "combat/units/combat_unit.h"
#include "core/debug/debug_draw.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/services/director.h"
#include "core/util/geometry/geometry_util.h"
#include "engine/gfx/camera.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "rooms/bounds/room_bounds.h"
#include "run/chapter_director.h"

QUOR_REGISTER(FOVFollowCameraBehaviour::Settings) {
    QUOR_FIELDS(Name, CameraLocator, EdgeWidth, CameraType, PanningCameraWidth, MaxPunchDistance);
}

QUOR_REGISTER(FOVFollowCameraBehaviour) {
    QUOR_FIELDS(m_DefaultSettings, m_CustomSettings);
}

namespace {
// Degrees in one radian, so dividing an angle in degrees by it gives radians: 30 becomes about
// 0.524.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
} // namespace

Ref<FOVFollowCameraBehaviour> FOVFollowCameraBehaviour::Get() {
    return s_Singleton.Lock();
}

void FOVFollowCameraBehaviour::Awake() {
    s_Singleton = this;
    m_Punch = New<FollowCameraPunch>();
    const Ref<engine::Transform> self = GetTransform();
    m_RootTransform = engine::SceneObject::Create("FollowCameraRoot", self)->GetTransform();
    m_RootTransform->SetPositionAndRotation(self->Position(), self->Rotation());
    Register(m_DefaultSettings);
    for (Settings& settings : m_CustomSettings) Register(settings);
}

void FOVFollowCameraBehaviour::OnDestroy() {
    // A newer instance may have taken the slot in its own Awake and must not lose it when this one
    // goes.
    if (s_Singleton.Lock().Get() == this) s_Singleton = nullptr;
}

void FOVFollowCameraBehaviour::Register(Settings& settings) {
    if (!settings.CameraLocator) {
        Core::DebugUtil::DevException("FOVFollowCemeraBehaviour.Awake() Settings " + settings.Name +
                                      " have null Camera Locator");
        return;
    }
    settings.CameraLocator->GetTransform()->SetParent(m_RootTransform, true);
    settings.CameraLocator->SetEnabled(false);
    // The first settings of a name win, and the defaults are registered before the custom ones.
    // The map holds a copy, so later changes to the members don't reach it.
    if (m_SettingsDict.contains(settings.Name)) {
        Core::DebugUtil::DevException("FOVFollowCemeraBehaviour.Awake() Settings " + settings.Name +
                                      " have duplicate name");
        return;
    }
    m_SettingsDict.emplace(settings.Name, settings);
}

void FOVFollowCameraBehaviour::OnInitializeUnit(CombatUnit& unit) {
    m_Unit = &unit;
}

void FOVFollowCameraBehaviour::UpdateTarget(SFCameras::MainCamera&) {
    const auto director = Director::Get<ChapterDirector>();
    Ref<RoomProperties> properties;
    if (!director || !director->TryGetRoomProperties(properties) || !m_Unit) return;
    const Ref<RoomBounds> bounds = director->Bounds();
    if (!bounds) return;
    UpdateTarget(properties->CameraType(), bounds->Width(), m_Unit->GetRootPosition());
}

const FOVFollowCameraBehaviour::Settings& FOVFollowCameraBehaviour::SettingsFor(
    RoomData::CameraTypeEnum cameraType) const {
    const auto found = m_SettingsDict.find(EnumName(cameraType));
    return found != m_SettingsDict.end() ? found->second : m_DefaultSettings;
}

void FOVFollowCameraBehaviour::UpdateTarget(RoomData::CameraTypeEnum cameraType, int roomWidth, Vector3 unitRoot) {
    const Settings& settings = SettingsFor(cameraType);
    // The defaults serve as fallback even when Register turned them down for having no locator.
    if (!settings.CameraLocator) return;
    const engine::Camera& locator = *settings.CameraLocator;
    const float fov = locator.FieldOfView;
    // Taken from the settings and not from the argument, so a room that falls back to the defaults
    // is framed by the defaults' own type.
    const bool panning = settings.CameraType == RoomData::CameraTypeEnum::Panning;
    const auto width = static_cast<float>(roomWidth);
    // In a room 20 wide, with a panning width of 11 and an edge of 0.5, 11 units are framed and
    // `halfWidth` is 6. A room of 9 is framed whole, giving 5.
    const float framed = panning ? std::min(settings.PanningCameraWidth, width) : width;
    const float halfWidth = settings.EdgeWidth + framed * 0.5f;

    float rootX = 0;
    if (panning) {
        // How far the root may leave the middle before the view passes the room's edge margin.
        // With the numbers above it is 0.5 + 10 - 6 = 4.5, where the view ends at 10.5. A room no
        // wider than the panning width gives 0, so the view stays centred.
        const float reach = std::max(settings.EdgeWidth + width * 0.5f - halfWidth, 0.0f);
        rootX = std::clamp(unitRoot.x, -reach, reach);
    }
    // Must come before the locator's pose is read below, since the locators are children of this
    // root and move with it.
    m_RootTransform->SetPositionAndRotation({rootX, unitRoot.y, unitRoot.z}, engine::Euler(0, 0, 0));

    const Ref<engine::Transform> view = locator.GetTransform();
    // Half the horizontal angle, from the vertical field of view: at 60 degrees and an aspect of
    // 16:9, about 45.7 degrees.
    const float halfAngle = std::atan(std::tan(fov * 0.5f / kDegrees) * locator.Aspect());
    const Vector3 ground = Core::Util::RayToGround(engine::Ray(view->Position(), view->Forward()));
    // Backs off from the ground point until `halfWidth` just fills half the view: 6 units at that
    // angle need a distance of about 5.85.
    Vector3 position = ground - view->Forward() * (halfWidth / std::tan(halfAngle));
    m_Punch->Update(settings.MaxPunchDistance, view->Forward(), position);
    m_TargetOrientation = SFCameras::CameraOrientation2::FromWorldValues(position, view->Forward(), fov);
    DrawFraming(settings, ground, halfWidth);
}

void FOVFollowCameraBehaviour::DrawFraming(const Settings& settings, Vector3 ground, float halfWidth) const {
    if (!QuorDebugOptions::DebugCameraAnimations.IsSet()) return;
    const Ref<engine::Transform> view = settings.CameraLocator->GetTransform();
    Core::DebugUtil::DrawLine2(QuorDebugOptions::DebugCameraAnimations, view->Position(), ground, Color::Cyan);
    Core::DebugUtil::DrawLine2(QuorDebugOptions::DebugCameraAnimations, ground - Vector3{halfWidth, 0, 0},
                               ground + Vector3{halfWidth, 0, 0}, Color::Yellow);
}
