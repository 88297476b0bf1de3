/*
 * Drives three unit-following cameras directly, with hand-fed view and time values, and checks
 * where each would place the view. The fixture spawns a hero at the origin, and each test builds a
 * camera from authored text and binds it to that hero. A call to `UpdateTarget` then works out the
 * pose, which is read back through the locator, `Zoom` and `GetCameraOrientation`. The two
 * perspective cameras take a field of view, an aspect and a time step, while the orthographic one
 * takes the room's type, its width and the unit's position.
 */
#include <cmath>
#include <string_view>

#include "combat/player/cameras/camera_orientation.h"
#include "combat/player/cameras/unit_follow_cameras.h"
#include "combat/units/combat_unit.h"
#include "engine/base/format.h"
#include "engine/gfx/camera.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/combat_arena.h"
#include "support/content.h"

using CameraType = RoomData::CameraTypeEnum;
using SFCameras::CameraOrientation2;

namespace {

/// A locator 5 above the unit, looking 45 degrees down and ahead.
constexpr std::string_view LOCATOR =
    R"(/Locator: { position: [0, 5, 0], rotation: [45, 0, 0], Camera: { FieldOfView: 40, OrthographicSize: 7 } })";
constexpr float FOV = 60;
constexpr float ASPECT = 1;
// Half of the 60 degree `FOV`, so a view reaches 0.577 to each side per unit of depth. With
// `ASPECT` at 1 this holds for width as well as height.
const float TANGENT = std::tan(30 * engine::Deg2Rad);
/// How far along the locator's view the unit's root lies: 5 below, seen 45 degrees down.
const float ALONG = 5 * std::sqrt(0.5f);

// Drops the height so that only the heading is compared: the locator's 45 degree pitch would
// otherwise hold the dot product with a level direction to 0.71 at best. The vector must have some
// level part to be normalized.
Vector3 Flat(Vector3 v) {
    v.y = 0;
    return engine::Normalized(v);
}

class UnitFollowCamerasTest : public test::CombatArenaTest {
protected:
    void SetUp() override {
        m_Hero = m_Arena.SpawnHero({0, 0, 0});
        Step();
    }

    // `T` and `type` must name the same class, since the component is built by name and fetched by
    // type. `fields` adds settings to it and may be empty.
    template <class T>
    Ref<T> MakeCamera(std::string_view type, std::string_view fields) {
        // Doubled braces come out as single ones. `LOCATOR` lands beside the component as a child
        // object, which `CameraLocator` finds by its name.
        const auto object = test::BuildObject(
            engine::Format("{{ {0}: {{ CameraLocator: \"Locator\", {1} }}, {2} }}", type, fields, LOCATOR));
        const Ref<T> camera = object->GetComponent<T>();
        // Binding to the hero hangs the locator under the hero's root, so its authored position
        // becomes an offset from the hero.
        camera->OnInitializeUnit(*m_Hero);
        return camera;
    }

    Ref<CombatUnit> m_Hero;
};

TEST_F(UnitFollowCamerasTest, EachRidesUnderItsUnitAndIsTheOneOfItsKind) {
    const auto first = MakeCamera<FollowCameraBehaviour>("FollowCameraBehaviour", "");
    const auto third = MakeCamera<FollowCameraBehaviour3>("FollowCameraBehaviour3", "");
    const auto flat = MakeCamera<PelmarFollowCameraBehaviour>("PelmarFollowCameraBehaviour", "");
    EXPECT_EQ(FollowCameraBehaviour::Get(), first);
    EXPECT_EQ(FollowCameraBehaviour3::Get(), third);
    EXPECT_EQ(PelmarFollowCameraBehaviour::Get(), flat);
    for (UnitFollowCamera* camera :
         {static_cast<UnitFollowCamera*>(first.Get()), static_cast<UnitFollowCamera*>(third.Get()),
          static_cast<UnitFollowCamera*>(flat.Get())}) {
        const Ref<engine::Transform> locator = camera->GetCameraLocator()->GetTransform();
        EXPECT_EQ(locator->Parent(), m_Hero->GetRootTransform());
        EXPECT_NEAR(locator->LocalPosition().y, 5, 1e-5f);
        EXPECT_EQ(camera->GetCameraTransform(), m_Hero->GetRootTransform());
    }
    // The destruction takes effect by the end of the next frame, hence the step before the lookup
    // is expected to be empty.
    engine::Destroy(first->GetSceneObject());
    Step();
    EXPECT_FALSE(FollowCameraBehaviour::Get());
}

TEST_F(UnitFollowCamerasTest, TheFirstTurnsTowardsTheFightAtItsSpeed) {
    m_Arena.SpawnMob("Brute", {10, 0, 0});
    Step();
    // Only the centre of the live units pulls the view: it lies to the right, 90 degrees away.
    const auto camera = MakeCamera<FollowCameraBehaviour>(
        "FollowCameraBehaviour", "CharacterForwardWeight: 0, TargetWeight: 0, MaxRotationSpeed: 90");
    const Ref<engine::Transform> view = camera->GetCameraLocator()->GetTransform();
    // At 90 degrees per second, each half second turns the view by 45: from straight ahead to the
    // diagonal, then to the right, where the third update must not overshoot.
    for (const Vector3& expected : {Vector3{1, 0, 1}, Vector3{1, 0, 0}, Vector3{1, 0, 0}}) {
        camera->UpdateTarget(FOV, ASPECT, 0.5f);
        EXPECT_NEAR(engine::Dot(Flat(view->Forward()), engine::Normalized(expected)), 1, 1e-4f);
    }
}

TEST_F(UnitFollowCamerasTest, TheFirstStandsBackUntilEveryUnitIsInViewAndComesInAtItsSpeed) {
    const auto mob = m_Arena.SpawnMob("Brute", {10, 0, 0});
    Step();
    // No rotation keeps the view facing ahead, so the mob stays off to the side. Zooming out at
    // 1000 per second reaches the full distance in a single update.
    const auto camera = MakeCamera<FollowCameraBehaviour>(
        "FollowCameraBehaviour", "MaxRotationSpeed: 0, ZoomOutMaxSpeed: 1000, ZoomInMaxSpeed: 1");
    const Ref<engine::Transform> view = camera->GetCameraLocator()->GetTransform();
    camera->UpdateTarget(FOV, ASPECT, 0.5f);

    // Standing back by the zoom, the view's half width at each unit holds its body and its offset; the mob off to
    // the side just fits.
    const CameraOrientation2 target = camera->GetCameraOrientation();
    EXPECT_NEAR(engine::Magnitude(target.m_TargetLocation - (view->Position() - view->Forward() * camera->Zoom())), 0,
                1e-4f);
    // The smallest slack over both units. No unit may lack room, and the tightest must have none
    // to spare, which together prove that the zoom is the least that fits.
    float tightest = 1e9f;
    for (const Ref<CombatUnit>& unit : {m_Hero, mob}) {
        const Vector3 offset = unit->GetRootPosition() - target.m_TargetLocation;
        const float reach = TANGENT * engine::Dot(offset, view->Forward());
        const float needed = unit->GetExtents().x + std::abs(engine::Dot(offset, view->Right()));
        EXPECT_LE(needed, reach + 1e-3f);
        tightest = std::min(tightest, reach - needed);
    }
    EXPECT_NEAR(tightest, 0, 1e-3f);

    // Closer together the units need less room; the zoom comes in at 1 per second.
    const float zoom = camera->Zoom();
    mob->GetTransform()->SetPosition({2, 0, 0});
    camera->UpdateTarget(FOV, ASPECT, 0.5f);
    // The mob now needs 8 less to the side, worth about 13.9 of zoom, but half a second at 1 per
    // second allows only 0.5.
    EXPECT_NEAR(camera->Zoom(), zoom - 0.5f, 1e-4f);
}

TEST_F(UnitFollowCamerasTest, TheThirdStandsBackByTheEnemyCount) {
    struct Case {
        int Enemies;
        float Width;
    };
    // Up to five enemies widen the view by one each, to half of the widest view.
    const auto camera = MakeCamera<FollowCameraBehaviour3>("FollowCameraBehaviour3",
                                                           "MinZoom: 2, ZoomOutMaxSpeed: 1000, ZoomInMaxSpeed: 1000");
    int spawned = 0;
    for (const Case& c : {Case{2, 2}, Case{6, 5}}) {
        SCOPED_TRACE(engine::Format("{0} enemies", c.Enemies));
        // `spawned` carries over between the cases, so the second adds four mobs to the first two.
        for (; spawned < c.Enemies; ++spawned)
            m_Arena.SpawnMob("Brute", {-6.0f + 2.0f * static_cast<float>(spawned), 0, 6});
        Step();
        camera->UpdateTarget(FOV, ASPECT, 0.5f);
        // Depth is counted from the locator, which already stands `ALONG` from the unit, so that
        // part is taken off: about 3.39 for two enemies and 13.79 for six.
        EXPECT_NEAR(camera->Zoom(), c.Width * 2 / TANGENT - ALONG, 1e-3f);
        EXPECT_FLOAT_EQ(camera->GetCameraOrientation().m_OrthoSize, 7);
    }
}

TEST_F(UnitFollowCamerasTest, TheThirdAimsAtItsPointsOfInterestForOneUpdate) {
    // With no weight on the unit or its target and no enemy, nothing says where to look.
    const auto camera =
        MakeCamera<FollowCameraBehaviour3>("FollowCameraBehaviour3", "CharacterForwardWeight: 0, TargetWeight: 0");
    camera->UpdateTarget(FOV, ASPECT, 0.5f);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("THIS COULD BE THE BUG???")));
    camera->AddPointOfIntrest({10, 0, 0});
    camera->UpdateTarget(FOV, ASPECT, 0.5f);
    EXPECT_NEAR(engine::Dot(Flat(camera->GetCameraLocator()->GetTransform()->Forward()), Vector3{1, 0, 0}), 1, 1e-4f);
    EXPECT_TRUE(TakeErrors().empty());
    // The point was used up by the update before, so the same error comes back.
    camera->UpdateTarget(FOV, ASPECT, 0.5f);
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(UnitFollowCamerasTest, TheOrthographicOneFitsTheRoomAndSlidesOnlyInAPanningRoom) {
    const auto camera = MakeCamera<PelmarFollowCameraBehaviour>("PelmarFollowCameraBehaviour", "");
    // A reference to the live camera, so each later `FitRoom` shows through it.
    const engine::Camera& locator = *camera->GetCameraLocator();
    camera->FitRoom(CameraType::Normal, 20);
    EXPECT_FLOAT_EQ(locator.OrthographicSize, CameraOrientation2::CalculateOrthoSize(21));
    camera->FitRoom(CameraType::Panning, 20);
    EXPECT_FLOAT_EQ(locator.OrthographicSize, CameraOrientation2::CalculateOrthoSize(12));

    struct Case {
        CameraType Type;
        float UnitX;
        float ViewX;
    };
    // A room 20 wide keeps a panning view 4 from its edges.
    for (const Case& c : {Case{CameraType::Normal, 7, 0}, Case{CameraType::Panning, 3, 3},
                          Case{CameraType::Panning, 9, 6}, Case{CameraType::Panning, -9, -6}}) {
        SCOPED_TRACE(engine::Format("{0} at {1}", static_cast<int>(c.Type), c.UnitX));
        // Half of 20 less 4 limits the slide to 6 either way: 9 becomes 6 and 3 stays. In a normal
        // room x stays at 0 wherever the unit is, while z follows it in both.
        camera->UpdateTarget(c.Type, 20, {c.UnitX, 0, 2});
        const CameraOrientation2 target = camera->GetCameraOrientation();
        EXPECT_NEAR(target.m_TargetLocation.x, c.ViewX, 1e-5f);
        EXPECT_NEAR(target.m_TargetLocation.y, 5, 1e-5f);
        EXPECT_NEAR(target.m_TargetLocation.z, 2, 1e-5f);
        EXPECT_NEAR(engine::Dot(engine::Normalized(target.m_TargetDirection), engine::Normalized(Vector3{0, -1, 1})), 1,
                    1e-4f);
        EXPECT_FLOAT_EQ(target.m_OrthoSize, locator.OrthographicSize);
    }
}

} // namespace
