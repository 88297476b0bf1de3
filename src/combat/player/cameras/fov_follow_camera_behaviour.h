#pragma once

#include <string>
#include <vector>

#include "combat/player/cameras/camera_orientation.h"
#include "combat/units/unit_hooks.h"
#include "engine/base/containers.h"
#include "engine/scene/behaviour.h"
#include "rooms/encounters/room_properties.h"

class CombatUnit;
class FollowCameraPunch;

namespace engine {
class Camera;
}

namespace SFCameras {
class MainCamera;
}

/// The player's battle view: frames the current room's width around the hero, as the room's camera type asks, seen
/// along a locator camera of the settings. The main camera asks it for its target each late update.
class FOVFollowCameraBehaviour : public engine::Behaviour, public IInitializeUnit, public SFCameras::ICameraSource {
    QUOR_TYPE(FOVFollowCameraBehaviour);

public:
    struct Settings {
        /// The room camera type's name that selects these.
        std::string Name;
        /// Disabled on creation; its pose, field of view and aspect describe the view.
        Ref<engine::Camera> CameraLocator;
        /// Added to each side of the framed width.
        float EdgeWidth = 0.5f;
        RoomData::CameraTypeEnum CameraType = RoomData::CameraTypeEnum::Normal;
        float PanningCameraWidth = 11;
        /// How far forward a full punch goes.
        float MaxPunchDistance = 20;
    };

    /// Empty while there is none.
    static Ref<FOVFollowCameraBehaviour> Get();
    const Ref<FollowCameraPunch>& Punch() const { return m_Punch; }

    void OnInitializeUnit(CombatUnit& unit) override;
    /// Frames the current room around the unit; without a run or a room the last target stays.
    void UpdateTarget(SFCameras::MainCamera& mainCamera);
    /// Frames a room of this camera type and width around a unit root.
    void UpdateTarget(RoomData::CameraTypeEnum cameraType, int roomWidth, Vector3 unitRoot);

    Ref<engine::Transform> GetCameraTransform() override { return m_RootTransform; }
    SFCameras::CameraOrientation2 GetCameraOrientation() override { return m_TargetOrientation; }

private:
    void Awake() override;
    void OnDestroy() override;
    void Register(Settings& settings);
    const Settings& SettingsFor(RoomData::CameraTypeEnum cameraType) const;
    void DrawFraming(const Settings& settings, Vector3 ground, float halfWidth) const;

    static inline Weak<FOVFollowCameraBehaviour> s_Singleton;

    Settings m_DefaultSettings;
    std::vector<Settings> m_CustomSettings;
    engine::OrderedMap<std::string, Settings> m_SettingsDict;
    Ref<FollowCameraPunch> m_Punch;
    Ref<CombatUnit> m_Unit;
    Ref<engine::Transform> m_RootTransform;
    SFCameras::CameraOrientation2 m_TargetOrientation;
};
