/*
 * Computes view targets for cameras that follow one unit, each starting from a locator camera
 * attached to that unit's root. Two of them turn the locator towards a weighted mix of directions
 * and slide a child transform back along the view until enough of the fight fits. The orthographic
 * one keeps its angle, fits its size to the room's width and only limits its sideways travel. The
 * results land in `m_TargetOrientation`, and an update that lacks a unit or locator leaves the
 * last one standing.
 */
#include "combat/player/cameras/unit_follow_cameras.h"

#include <algorithm>
#include <cmath>

#include "combat/player/cameras/main_camera.h"
#include "combat/space/unit_query.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "core/debug/debug_draw.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/services/director.h"
#include "core/util/vector_util.h"
#include "engine/gfx/camera.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "rooms/bounds/room_bounds.h"
#include "run/chapter_director.h"

QUOR_REGISTER(UnitFollowCamera) {
    QUOR_FIELDS(m_CameraLocator);
}

QUOR_REGISTER(TurningFollowCamera) {
    QUOR_FIELDS(m_ZoomInMaxSpeed, m_ZoomOutMaxSpeed, m_CharacterForwardWeight, m_TargetWeight, m_MaxRotationSpeed,
                m_MinZoom);
}

QUOR_REGISTER(FollowCameraBehaviour) {
    QUOR_FIELDS(m_EnemyOnScreen, m_TargetingMeWeight);
}

QUOR_REGISTER(FollowCameraBehaviour3) {
    QUOR_FIELDS(m_OtherEnemiesWeight, m_MaxViewWidth, m_MaxViewEnemyCount);
}

QUOR_REGISTER(PelmarFollowCameraBehaviour) {
    QUOR_FIELDS(m_CameraTileWidth, m_ExtraCamWidth, m_WidthEdgeBuffer);
}

using Core::Util::NormalizeXZ;
using Core::Util::VectorXZ;

namespace {

using Core::Util::EPSILON;

/// The flat direction from `from` to `to`, zero when they stand on one spot.
Vector3 FlatDirection(Vector3 from, Vector3 to) {
    // Callers also pass `{}` as `from` to flatten and normalise a plain vector, such as a forward
    // or an aim.
    Vector3 direction = VectorXZ(to - from);
    NormalizeXZ(direction, true);
    return direction;
}

/// The live units of the battle, all of them or of one team.
const UnitQuery::UnitList& LiveUnits(Team team) {
    // Static, because the function returns a reference that has to outlive the call.
    static const UnitQuery::UnitList none;
    const Ref<CombatUnitManager> manager = CombatUnitManager::Get();
    if (!manager) return none;
    UnitQuery& query = manager->GetQuery();
    query.SetTeam(team);
    return query.Query(0);
}

/// Turns `locator` about the vertical, at most `maxDegrees`, so that its flat forward comes closer to `direction`.
void TurnTowards(engine::Transform& locator, Vector3 direction, float maxDegrees) {
    Vector3 forward = VectorXZ(locator.Forward());
    // A view straight up or down has no flat forward, and a zero direction gives nothing to turn
    // to, so the locator keeps its rotation.
    if (NormalizeXZ(forward, true) <= EPSILON || engine::Magnitude(direction) < EPSILON) return;
    const float angle = engine::SignedAngle(forward, direction, engine::Axis::Up);
    // The angle itself is the most that is turned, so the view can't overshoot: with a limit of 3,
    // an angle of 40 turns 3 and an angle of -2 turns -2. `maxDegrees` must not be negative, as
    // clamp needs its bounds in order.
    const float step = std::clamp(angle, -maxDegrees, maxDegrees);
    // Multiplying from the left turns about the world's vertical, which leaves the locator's tilt
    // unchanged.
    locator.SetRotation(engine::AngleAxis(step, engine::Axis::Up) * locator.Rotation());
}

/// The tangent of half the horizontal view of a camera of that vertical field of view and aspect.
float HalfViewTangent(float fieldOfView, float aspect) {
    return std::tan(aspect * fieldOfView * 0.5f * engine::Deg2Rad);
}

float RoomWidthOr(float fallback) {
    const auto director = Director::Get<ChapterDirector>();
    // Outside a run, or before the room has bounds, the fallback is used.
    const Ref<RoomBounds> bounds = director ? director->Bounds() : nullptr;
    return bounds ? static_cast<float>(bounds->Width()) : fallback;
}

} // namespace

void UnitFollowCamera::OnInitializeUnit(CombatUnit& unit) {
    m_Unit = &unit;
    if (m_CameraLocator && unit.GetRootTransform())
        m_CameraLocator->GetTransform()->SetParent(unit.GetRootTransform(), false);
}

Ref<engine::Transform> UnitFollowCamera::GetCameraTransform() {
    // Until a unit is given, the behaviour's own transform stands in, so there is still a root to
    // look at.
    return m_Unit ? m_Unit->GetRootTransform() : GetTransform();
}

// What the first and third share.

void TurningFollowCamera::Awake() {
    // The target locator is a child of the camera locator, so a local offset along negative z
    // moves it straight back along the view, however the locator has turned.
    if (m_CameraLocator)
        m_TargetLocator = engine::SceneObject::Create("TargetLocator", m_CameraLocator->GetTransform())->GetTransform();
}

void TurningFollowCamera::UpdateTarget(SFCameras::MainCamera& mainCamera) {
    const Ref<engine::Camera>& camera = mainCamera.GetCamera();
    // Without a camera there is no field of view to fit to, and the last target stays.
    if (camera) UpdateTarget(camera->FieldOfView, camera->Aspect(), engine::Time::DeltaTime());
}

Vector3 TurningFollowCamera::UnitAim() const {
    // `m_Unit` must be set; the callers check it first.
    const Vector3 root = m_Unit->GetRootPosition();
    // Each direction has unit length before its weight is applied, so distance has no say. Facing
    // (0, 0, 1) with weight 1 and a target along (1, 0, 0) with weight 2 give (2, 0, 1), about 63
    // degrees off the facing.
    Vector3 aim = FlatDirection({}, m_Unit->GetRootTransform()->Forward()) * m_CharacterForwardWeight;
    if (const Ref<CombatUnit> target = m_Unit->GetTarget())
        aim += FlatDirection(root, target->GetRootPosition()) * m_TargetWeight;
    return aim;
}

void TurningFollowCamera::Frame(Vector3 aim, float zoomTarget, float deltaTime) {
    engine::Transform& view = *m_CameraLocator->GetTransform();
    // An aim whose parts cancel out flattens to zero, and then the view doesn't turn.
    TurnTowards(view, FlatDirection({}, aim), m_MaxRotationSpeed * deltaTime);
    // Zooming out and in have separate speeds, and a larger zoom is farther back. Going from 10
    // towards 14 at 6 per second, a step of 0.5 seconds gets to 13.
    const float limit = (zoomTarget > m_Zoom ? m_ZoomOutMaxSpeed : m_ZoomInMaxSpeed) * deltaTime;
    m_Zoom = engine::MoveTowards(m_Zoom, zoomTarget, std::max(limit, 0.0f));
    // Replaces the offset instead of adding to it, so `m_Zoom` alone decides the distance.
    m_TargetLocator->SetLocalPosition({0, 0, -m_Zoom});
}

// The first follow camera.

Ref<FollowCameraBehaviour> FollowCameraBehaviour::Get() {
    return s_Singleton.Lock();
}

void FollowCameraBehaviour::Awake() {
    s_Singleton = this;
    TurningFollowCamera::Awake();
}

void FollowCameraBehaviour::OnDestroy() {
    // Only the instance that holds the slot clears it, so one that woke later stays registered.
    if (s_Singleton.Lock().Get() == this) s_Singleton = nullptr;
}

float FollowCameraBehaviour::CalculateZoomDist(const CombatUnit& unit, float tangent) const {
    const engine::Transform& view = *m_CameraLocator->GetTransform();
    const Vector3 offset = unit.GetRootPosition() - view.Position();
    // How much of the unit's width must be in view. A unit that targets the followed one must fit
    // whole; for the others 0.5 puts the unit's centre on the edge of the view, and 0 only its
    // inner side.
    const float share = unit.GetTarget() == m_Unit ? 1 : m_EnemyOnScreen;
    const float visible = std::lerp(-1.0f, 1.0f, share) * unit.GetExtents().x;
    // A camera Z behind the locator sees (Z + depth) * tangent to each side; this solves for the Z
    // at which the unit just fits. With 4 units to the side, an extent of 1 fully shown, a depth
    // of 2 and a tangent of 0.5, it is 5 / 0.5 - 2 = 8. `tangent` must not be zero.
    return (visible + std::abs(engine::Dot(offset, view.Right()))) / tangent - engine::Dot(offset, view.Forward());
}

void FollowCameraBehaviour::UpdateTarget(float fieldOfView, float aspect, float deltaTime) {
    if (!m_Unit || !m_CameraLocator || !m_TargetLocator) return;
    const engine::Transform& view = *m_CameraLocator->GetTransform();
    const Vector3 root = m_Unit->GetRootPosition();
    const UnitQuery::UnitList& units = LiveUnits(Team::None);

    Vector3 aim = UnitAim();
    // With a single unit the centre is that unit's own position, which adds no useful direction.
    if (units.size() > 1) {
        Vector3 centre{};
        for (const Ref<CombatUnit>& unit : units) centre += unit->GetRootPosition();
        centre /= static_cast<float>(units.size());
        aim += FlatDirection(root, centre) * m_TargetingMeWeight;
    }
    // The zoom is worked out along the view as it was at the start of the update.
    const float tangent = HalfViewTangent(fieldOfView, aspect);
    // Stays the goal when the tangent is too small to divide by, so the zoom holds.
    float zoom = m_Zoom;
    if (std::abs(tangent) > EPSILON) {
        float halfWidths = 0;
        // Starting from zero keeps the goal from going negative, which would put the camera ahead
        // of the locator.
        float farthest = 0;
        for (const Ref<CombatUnit>& unit : units) {
            halfWidths += unit->GetExtents().x;
            farthest = std::max(farthest, CalculateZoomDist(*unit, tangent));
        }
        const float along = engine::Dot(root - view.Position(), view.Forward());
        // The units' summed half widths set a least distance, so a tight group isn't shown too
        // close. Three units of extent 1, with `m_MinZoom` 1, a tangent of 0.5 and nothing along
        // the view, ask for 6; a unit that needs 8 wins.
        zoom = std::max(halfWidths * m_MinZoom / tangent - along, farthest);
    }
    Frame(aim, zoom, deltaTime);
    // Position and forward are read after Frame, so both include this update's turn and zoom.
    m_TargetOrientation = SFCameras::CameraOrientation2::FromWorldValues(m_TargetLocator->Position(), view.Forward(),
                                                                         m_CameraLocator->FieldOfView);
}

// The third follow camera.

Ref<FollowCameraBehaviour3> FollowCameraBehaviour3::Get() {
    return s_Singleton.Lock();
}

void FollowCameraBehaviour3::Awake() {
    s_Singleton = this;
    TurningFollowCamera::Awake();
}

void FollowCameraBehaviour3::OnDestroy() {
    if (s_Singleton.Lock().Get() == this) s_Singleton = nullptr;
}

void FollowCameraBehaviour3::UpdateTarget(float fieldOfView, float aspect, float deltaTime) {
    // Points of interest count for one update only, whatever it does.
    const std::vector<Vector3> points = std::exchange(m_PointsOfInterest, {});
    for (const Vector3& point : points)
        Core::DebugUtil::DrawCircle(QuorDebugOptions::CameraFollowing, point, 0.5f, Color::Magenta);
    if (!m_Unit || !m_CameraLocator || !m_TargetLocator) return;
    const engine::Transform& view = *m_CameraLocator->GetTransform();
    const Vector3 root = m_Unit->GetRootPosition();
    const UnitQuery::UnitList& enemies = LiveUnits(Team::TeamB);
    const size_t enemyCount = enemies.size();

    Vector3 aim = UnitAim();
    // Guards the division below. A point of interest counts as much as an enemy, so two enemies
    // and one point are averaged over three.
    if (enemyCount + points.size() > 0) {
        Vector3 centre{};
        for (const Ref<CombatUnit>& enemy : enemies) centre += enemy->GetRootPosition();
        for (const Vector3& point : points) centre += point;
        centre /= static_cast<float>(enemyCount + points.size());
        aim += FlatDirection(root, centre) * m_OtherEnemiesWeight;
    }
    if (engine::Magnitude(aim) < EPSILON) Core::DebugUtil::Error("THIS COULD BE THE BUG???");

    const float tangent = HalfViewTangent(fieldOfView, aspect);
    float zoom = m_Zoom;
    // A count of zero or less can't be divided by, so the zoom then stays where it is.
    if (std::abs(tangent) > EPSILON && m_MaxViewEnemyCount > 0) {
        const float halfView = m_MaxViewWidth * 0.5f;
        // The half width grows with the number of enemies up to a ceiling. For a view width of 20
        // and a count of 4, two enemies give 5, and six would give 15 but are held to 10.
        const float width =
            std::min(static_cast<float>(enemyCount) * halfView / static_cast<float>(m_MaxViewEnemyCount), halfView);
        const float along = engine::Dot(root - view.Position(), view.Forward());
        // Converts that half width into a distance behind the locator: 5 with `m_MinZoom` 1, a
        // tangent of 0.5 and the root 2 ahead gives 10 - 2 = 8. The floor of zero applies when the
        // root is already far enough ahead.
        zoom = std::max(width * m_MinZoom / tangent - along, 0.0f);
    }
    Frame(aim, zoom, deltaTime);
    m_TargetOrientation = SFCameras::CameraOrientation2::FromWorldValues(m_TargetLocator->Position(), view.Forward(),
                                                                         m_CameraLocator->OrthographicSize);
}

// The orthographic follow camera.

Ref<PelmarFollowCameraBehaviour> PelmarFollowCameraBehaviour::Get() {
    return s_Singleton.Lock();
}

void PelmarFollowCameraBehaviour::Awake() {
    s_Singleton = this;
    const auto director = Director::Get<ChapterDirector>();
    Ref<RoomProperties> properties;
    const auto type = director && director->TryGetRoomProperties(properties) ? properties->CameraType()
                                                                             : RoomData::CameraTypeEnum::Normal;
    // UpdateTarget only reads the locator's size, so it has to be fitted here beforehand. The cast
    // drops fractions, so a fallback of 11.5 counts as 11 outside panning rooms.
    FitRoom(type, static_cast<int>(RoomWidthOr(m_CameraTileWidth)));
}

void PelmarFollowCameraBehaviour::OnDestroy() {
    if (s_Singleton.Lock().Get() == this) s_Singleton = nullptr;
}

void PelmarFollowCameraBehaviour::FitRoom(RoomData::CameraTypeEnum cameraType, int roomWidth) {
    if (!m_CameraLocator) return;
    // Panning rooms show a fixed width and the others their whole width. With an extra width of 1
    // and a tile width of 11, a room of 15 is fitted to 12 when panning and to 16 otherwise.
    const float width =
        cameraType == RoomData::CameraTypeEnum::Panning ? m_CameraTileWidth : static_cast<float>(roomWidth);
    m_CameraLocator->OrthographicSize = SFCameras::CameraOrientation2::CalculateOrthoSize(m_ExtraCamWidth + width);
}

void PelmarFollowCameraBehaviour::UpdateTarget(SFCameras::MainCamera&) {
    const auto director = Director::Get<ChapterDirector>();
    Ref<RoomProperties> properties;
    if (!director || !director->TryGetRoomProperties(properties) || !m_Unit) return;
    const Ref<RoomBounds> bounds = director->Bounds();
    if (bounds) UpdateTarget(properties->CameraType(), bounds->Width(), m_Unit->GetRootPosition());
}

void PelmarFollowCameraBehaviour::UpdateTarget(RoomData::CameraTypeEnum cameraType, int roomWidth, Vector3 unitRoot) {
    if (!m_CameraLocator) return;
    const engine::Transform& locator = *m_CameraLocator->GetTransform();
    // The local position is added along the world's axes. The locator hangs on the unit's root, so
    // its world pose would swing round whenever the unit turned.
    Vector3 position = unitRoot + locator.LocalPosition();
    if (cameraType == RoomData::CameraTypeEnum::Panning) {
        // In a room of 20 with a buffer of 4 the camera may go 6 to either side. A room of 6 would
        // give -1, which the floor turns into 0 so that clamp's bounds stay in order.
        const float reach = std::max(static_cast<float>(roomWidth) * 0.5f - m_WidthEdgeBuffer, 0.0f);
        position.x = std::clamp(position.x, -reach, reach);
    } else {
        // Other rooms are fitted whole, so the view stays on the middle line however the unit
        // moves sideways.
        position.x = 0;
    }
    // Local for the same reason as the position: the view's angle doesn't depend on the unit's
    // facing.
    const Vector3 forward = locator.LocalRotation() * engine::Axis::Forward;
    m_TargetOrientation =
        SFCameras::CameraOrientation2::FromWorldValues(position, forward, m_CameraLocator->OrthographicSize);
}
