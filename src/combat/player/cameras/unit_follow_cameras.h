#pragma once

#include <vector>

#include "combat/player/cameras/camera_orientation.h"
#include "combat/units/unit_hooks.h"
#include "engine/scene/behaviour.h"
#include "rooms/encounters/room_properties.h"

class CombatUnit;

namespace engine {
class Camera;
}

namespace SFCameras {
class MainCamera;
}

/// What the older follow cameras share: a locator camera that rides under the followed unit's motion root once the
/// unit is initialised, and a target that `UpdateTarget` works out. No main camera drives them; whoever uses one
/// calls `UpdateTarget` in its late update and reads it as a camera source.
class UnitFollowCamera : public engine::Behaviour, public IInitializeUnit, public SFCameras::ICameraSource {
    QUOR_TYPE(UnitFollowCamera);

public:
    void OnInitializeUnit(CombatUnit& unit) override;
    virtual void UpdateTarget(SFCameras::MainCamera& mainCamera) = 0;

    const Ref<CombatUnit>& GetUnit() const { return m_Unit; }
    const Ref<engine::Camera>& GetCameraLocator() const { return m_CameraLocator; }
    Ref<engine::Transform> GetCameraTransform() override;
    SFCameras::CameraOrientation2 GetCameraOrientation() override { return m_TargetOrientation; }

protected:
    Ref<engine::Camera> m_CameraLocator;
    Ref<CombatUnit> m_Unit;
    SFCameras::CameraOrientation2 m_TargetOrientation;
};

/// What the first and third follow cameras share: a "TargetLocator" under the locator camera, which they stand back
/// from the locator by a zoom that changes at a bounded speed, after turning the locator towards where they aim.
class TurningFollowCamera : public UnitFollowCamera {
    QUOR_TYPE(TurningFollowCamera);

public:
    void UpdateTarget(SFCameras::MainCamera& mainCamera) override;
    /// The same, seen by a camera of that field of view (degrees) and aspect, over that frame time.
    virtual void UpdateTarget(float fieldOfView, float aspect, float deltaTime) = 0;

    float Zoom() const { return m_Zoom; }

protected:
    void Awake() override;
    /// The unit's forward and the flat direction to its target, by their weights.
    Vector3 UnitAim() const;
    /// Turns towards the aim, moves the zoom towards its target, and stands the target locator back by it.
    void Frame(Vector3 aim, float zoomTarget, float deltaTime);

    float m_ZoomInMaxSpeed = 1;
    float m_ZoomOutMaxSpeed = 1;
    float m_CharacterForwardWeight = 10;
    float m_TargetWeight = 10;
    /// Degrees per second.
    float m_MaxRotationSpeed = 360;
    float m_MinZoom = 1;
    Ref<engine::Transform> m_TargetLocator;
    float m_Zoom = 0;
};

/// Turns its locator towards where the fight is and stands back until every live unit is in view.
class FollowCameraBehaviour : public TurningFollowCamera {
    QUOR_TYPE(FollowCameraBehaviour);

public:
    /// Empty while there is none.
    static Ref<FollowCameraBehaviour> Get();
    using TurningFollowCamera::UpdateTarget;
    void UpdateTarget(float fieldOfView, float aspect, float deltaTime) override;

private:
    void Awake() override;
    void OnDestroy() override;
    /// How far back the view must stand to show `unit`, as seen along the locator.
    float CalculateZoomDist(const CombatUnit& unit, float tangent) const;

    static inline Weak<FollowCameraBehaviour> s_Singleton;

    float m_EnemyOnScreen = 1;
    float m_TargetingMeWeight = 10;
};

/// Like `FollowCameraBehaviour`, but aims at the enemies and its points of interest, and stands back by how many
/// enemies there are.
class FollowCameraBehaviour3 : public TurningFollowCamera {
    QUOR_TYPE(FollowCameraBehaviour3);

public:
    /// Empty while there is none.
    static Ref<FollowCameraBehaviour3> Get();
    using TurningFollowCamera::UpdateTarget;
    void UpdateTarget(float fieldOfView, float aspect, float deltaTime) override;
    /// Counts towards the aim of the next update only.
    void AddPointOfIntrest(Vector3 point) { m_PointsOfInterest.push_back(point); }

private:
    void Awake() override;
    void OnDestroy() override;

    static inline Weak<FollowCameraBehaviour3> s_Singleton;

    float m_OtherEnemiesWeight = 10;
    float m_MaxViewWidth = 10;
    int m_MaxViewEnemyCount = 5;
    std::vector<Vector3> m_PointsOfInterest;
};

/// An orthographic view sized to the room's width at creation, over the unit, sliding sideways in a panning room.
class PelmarFollowCameraBehaviour : public UnitFollowCamera {
    QUOR_TYPE(PelmarFollowCameraBehaviour);

public:
    /// Empty while there is none.
    static Ref<PelmarFollowCameraBehaviour> Get();
    void UpdateTarget(SFCameras::MainCamera& mainCamera) override;
    /// Sizes the locator's view to a room of this camera type and width.
    void FitRoom(RoomData::CameraTypeEnum cameraType, int roomWidth);
    /// Frames a room of this camera type and width around a unit root.
    void UpdateTarget(RoomData::CameraTypeEnum cameraType, int roomWidth, Vector3 unitRoot);

private:
    void Awake() override;
    void OnDestroy() override;

    static inline Weak<PelmarFollowCameraBehaviour> s_Singleton;

    float m_CameraTileWidth = 11;
    float m_ExtraCamWidth = 1;
    float m_WidthEdgeBuffer = 4;
};
