/*
 * Checks the battle camera: where the follow behaviour wants it, and how the main camera gets
 * there. UpdateTarget turns a room width and a hero position into an orientation, punches push
 * that orientation along the view, and the main camera moves toward it on the next frame with lag
 * or a blend. Shakes are applied on a transform between the main camera and the rendering one, so
 * they do not disturb the followed position. A test therefore updates the target first, then
 * steps, then reads the transforms. Animation sequences, mode tracks and scene cameras are checked
 * on small objects of their own.
 */
#include <cmath>

#include "combat/player/cameras/camera_animation_sequence.h"
#include "combat/player/cameras/camera_tracks.h"
#include "combat/player/cameras/follow_camera_punch.h"
#include "combat/player/cameras/fov_follow_camera_behaviour.h"
#include "combat/player/cameras/main_camera.h"
#include "combat/player/cameras/scene_cameras.h"
#include "core/game_util.h"
#include "core/time/time_scale_manager.h"
#include "core/util/geometry/geometry_util.h"
#include "engine/base/format.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "engine/reflect/enum.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/content.h"
#include "support/engine_test.h"

using SFCameras::MainCamera;
using CameraType = RoomData::CameraTypeEnum;

namespace {

/// A hero's follow camera, with a locator 10 up and 10 back looking 45 degrees down, and a panning one beside it.
constexpr std::string_view FOLLOW = R"({
  FOVFollowCameraBehaviour: {
    DefaultSettings: { Name: "Normal", CameraLocator: "Locator", EdgeWidth: 0.5 },
    CustomSettings: [{ Name: "Panning", CameraLocator: "PanLocator", CameraType: "Panning", PanningCameraWidth: 11 }],
  },
  /Locator: { position: [0, 10, -10], rotation: [45, 0, 0], Camera: { FieldOfView: 40 } },
  /PanLocator: { position: [0, 10, -10], rotation: [45, 0, 0], Camera: { FieldOfView: 40 } },
})";

// Takes away the part of the offset that runs along the line and measures what is left, so points
// behind the origin count as well.
float DistanceToLine(Vector3 point, Vector3 origin, Vector3 direction) {
    const Vector3 d = engine::Normalized(direction);
    return engine::Magnitude(point - origin - d * engine::Dot(d, point - origin));
}

} // namespace

class BattleCameraTest : public EngineTest {
protected:
    /// A main camera with the given fields, over a shake transform and a rendering camera.
    Ref<MainCamera> MakeMainCamera(std::string_view fields) {
        // Doubled braces come out as single ones and {0} takes the caller's fields. The inserted
        // text is not formatted again, so fields with braces of their own, such as ShakeSettings,
        // need no doubling.
        const auto object = test::BuildObject(engine::Format(R"({{
  MainCamera: {{ Camera: "Shake/View", ShakeTransform: "Shake", {0} }},
  /Shake: {{ /View: {{ Camera: {{ FieldOfView: 60 }} }} }},
}})",
                                                             fields));
        return object->GetComponent<MainCamera>();
    }
    Ref<FOVFollowCameraBehaviour> MakeFollow() {
        return test::BuildObject(FOLLOW)->GetComponent<FOVFollowCameraBehaviour>();
    }
    /// Where the view's centre meets the ground, on the camera's present view.
    static Vector3 GroundAhead(const engine::Transform& camera) {
        return Core::Util::RayToGround(engine::Ray(camera.Position(), camera.Forward()));
    }
};

TEST_F(BattleCameraTest, NormalAndPanningFrameTheRoomWidthAroundTheHero) {
    // The follow behaviour is built before the main camera in the tests that start with Follow as
    // the source.
    const auto follow = MakeFollow();
    const auto main = MakeMainCamera(R"(CameraLag: 0, InitialSource: "Follow")");
    struct Case {
        CameraType type;
        float heroX;
        float rootX;
        float halfWidth;
    };
    // A room 20 wide: Normal frames 10.5 either side of the middle; Panning an 11-wide window that follows the hero
    // within 4.5 of the middle.
    for (const Case& c : {Case{CameraType::Normal, 7, 0, 10.5f}, Case{CameraType::Panning, 8, 4.5f, 6},
                          Case{CameraType::Panning, -2, -2, 6}, Case{CameraType::Panning, -30, -4.5f, 6}}) {
        SCOPED_TRACE(engine::Format("{0} at {1}", EnumName(c.type), c.heroX));
        follow->UpdateTarget(c.type, 20, {c.heroX, 0, 3});
        // The first frame only places the camera; the field of view follows from the next.
        Step(2);
        EXPECT_NEAR(follow->GetCameraTransform()->Position().x, c.rootX, 1e-4f);
        EXPECT_NEAR(follow->GetCameraTransform()->Position().z, 3, 1e-4f);
        const engine::Camera& view = *main->GetCamera();
        const Vector3 ground = GroundAhead(*view.GetTransform());
        // Viewport x runs from 0 at the left edge to 1 at the right, so these two points show that
        // the width fills the view exactly.
        EXPECT_NEAR(view.WorldToViewportPoint(ground + Vector3{c.halfWidth, 0, 0}).x, 1, 1e-3f);
        EXPECT_NEAR(view.WorldToViewportPoint(ground - Vector3{c.halfWidth, 0, 0}).x, 0, 1e-3f);
        EXPECT_NEAR(ground.x, c.rootX, 1e-3f);
        // The locator's 40 replaces the 60 the rendering camera was built with. It is the same for
        // both widths, so the width is met by distance and not by zoom.
        EXPECT_FLOAT_EQ(view.FieldOfView, 40);
    }
}

TEST_F(BattleCameraTest, LagKeepsAQuarterOfTheWayEachFrameAndBoundsTheLookAtPoint) {
    const auto follow = MakeFollow();
    const auto main = MakeMainCamera(R"(CameraLag: 0.25, InitialSource: "Follow")");
    follow->UpdateTarget(CameraType::Normal, 20, {});
    // The first frame puts the camera on its target without lag; the distances below need that
    // known start.
    Step();
    const Ref<engine::Transform> camera = main->GetTransform();
    EXPECT_LT(engine::Distance(camera->Position(), follow->GetCameraOrientation().m_TargetLocation), 1e-4f);

    follow->UpdateTarget(CameraType::Normal, 20, {0, 0, 4});
    const Vector3 target = follow->GetCameraOrientation().m_TargetLocation;
    // The target has moved 4, and a frame leaves a quarter of the remaining way: 4 × 0.25 = 1,
    // then 0.25, then 0.0625.
    for (const float left : {1.0f, 0.25f, 0.0625f}) {
        Step();
        EXPECT_NEAR(engine::Distance(camera->Position(), target), left, 1e-4f);
    }

    // The window jumps 8 sideways: the camera trails by 6, but looks at most 1 away from where the target looks.
    follow->UpdateTarget(CameraType::Panning, 40, {8, 0, 4});
    Step();
    const SFCameras::CameraOrientation2 aim = follow->GetCameraOrientation();
    const Vector3 forward = engine::Normalized(aim.m_TargetDirection);
    const Vector3 root = follow->GetCameraTransform()->Position();
    // The point on the target's line of sight that lies closest to the followed position, which is
    // the spot the camera ought to look at.
    const Vector3 aimed = aim.m_TargetLocation + forward * engine::Dot(forward, root - aim.m_TargetLocation);
    const float stray = DistanceToLine(aimed, camera->Position(), camera->Forward());
    EXPECT_LE(stray, 1.0f + 1e-3f);
    // The lower bound shows that the lag is still there; a camera that had simply jumped to its
    // target would pass the upper bound alone.
    EXPECT_GT(stray, 0.5f);
}

TEST_F(BattleCameraTest, TheStrongestPunchWinsAndFadesOut) {
    const auto follow = MakeFollow();
    // Punches move on as the framing is worked out, which is once a frame in a run.
    const auto frameFor = [&](float seconds) {
        for (float left = seconds; left > 0; left -= FrameSeconds) {
            Step();
            follow->UpdateTarget(CameraType::Normal, 20, {});
        }
        return follow->GetCameraOrientation();
    };
    // The place without a punch, against which the pushes are measured.
    const SFCameras::CameraOrientation2 rest = frameFor(FrameSeconds);
    const Ref<Object> weak = New<Object>(), strong = New<Object>();
    follow->Punch()->Request(*weak, 0.5f, 0);
    follow->Punch()->Request(*strong, 0.8f, 0.1f);
    // The strong punch takes 0.1 seconds to rise and is still below 0.5 here, so the weak one
    // decides: 0.5 × 20 = 10.
    const Vector3 rising = frameFor(0.05f).m_TargetLocation - rest.m_TargetLocation;
    EXPECT_NEAR(engine::Magnitude(rising), 0.5f * 20, 1e-3f);
    const Vector3 pushed = frameFor(0.1f).m_TargetLocation - rest.m_TargetLocation;
    // Fully risen, the strong punch replaces the weak one and does not add to it: 0.8 × 20 = 16,
    // where the sum would give 26.
    EXPECT_NEAR(engine::Magnitude(pushed), 0.8f * 20, 1e-3f);
    EXPECT_GT(engine::Dot(pushed, rest.m_TargetDirection), 0);

    // A fade of 0 removes it at once, and the weak request, still held by its own owner, takes
    // over again.
    follow->Punch()->Remove(*strong, 0);
    EXPECT_NEAR(engine::Distance(frameFor(FrameSeconds).m_TargetLocation, rest.m_TargetLocation), 0.5f * 20, 1e-3f);
    // The fade of 0.5 seconds is over within the 0.6 that follow.
    follow->Punch()->Remove(*weak, 0.5f);
    EXPECT_NEAR(engine::Distance(frameFor(0.6f).m_TargetLocation, rest.m_TargetLocation), 0, 1e-3f);
    // A request replaces the owner's earlier one.
    follow->Punch()->Request(*weak, 0.25f, 0);
    EXPECT_NEAR(engine::Distance(frameFor(FrameSeconds).m_TargetLocation, rest.m_TargetLocation), 0.25f * 20, 1e-3f);
}

TEST_F(BattleCameraTest, FollowModeBlendsOverTheDefaultOrSwitchesAtOnceEvenWhenPaused) {
    const auto follow = MakeFollow();
    const auto main = MakeMainCamera(R"(CameraLag: 0, InitialSource: "None")");
    // With the source None nothing moves the camera, so it stays far from the target until follow
    // mode starts.
    main->GetTransform()->SetPosition({0, 30, -40});
    Step();
    follow->UpdateTarget(CameraType::Normal, 20, {});
    const Vector3 target = follow->GetCameraOrientation().m_TargetLocation;

    // A negative time selects the camera's default blend, which is still running after 0.5 seconds
    // and has ended after 1.1.
    main->StartFollowMode(-1);
    StepFor(0.5f);
    EXPECT_TRUE(main->IsBlending());
    const float halfway = engine::Distance(main->GetTransform()->Position(), target);
    EXPECT_GT(halfway, 1);
    StepFor(0.6f);
    EXPECT_FALSE(main->IsBlending());
    EXPECT_LT(engine::Distance(main->GetTransform()->Position(), target), 1e-3f);

    // Holding the position stops the following, so the camera can be set far away again for the
    // switch without a blend.
    main->StartHoldPosition();
    main->GetTransform()->SetPosition({0, 30, -40});
    Step();
    main->StartFollowMode(0);
    // One frame in which no time passes, as in a pause. A blend of length 0 advanced by 0 would
    // divide 0 by 0, which the check for NaN below catches.
    Step(1, 0.0f);
    const Vector3 at = main->GetTransform()->Position();
    EXPECT_FALSE(std::isnan(at.x) || std::isnan(at.y) || std::isnan(at.z));
    EXPECT_LT(engine::Distance(at, target), 1e-3f);
    EXPECT_EQ(main->CurrentSource(), MainCamera::Source::Follow);
}

TEST_F(BattleCameraTest, AShakeFadesInRealTimeFreezesWhenPausedAndSizesOutsideTheTableAreIgnored) {
    test::BuildObject("{ TimeScaleManager: {} }");
    const auto follow = MakeFollow();
    const auto main = MakeMainCamera(R"(CameraLag: 0, InitialSource: "Follow",
        ShakeSettings: [{ displacement: 0.1, duration: 0.2 }, { displacement: 0.3, duration: 0.5 }])");
    follow->UpdateTarget(CameraType::Normal, 20, {});
    Step();
    const Ref<engine::Transform> shake = main->GetTransform()->Find("Shake");

    // The table has two entries and Large lies beyond them, so the request logs one error and
    // starts nothing.
    MainCamera::ShakeCamera(MainCamera::ShakeAmount::Large);
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_FALSE(main->IsShaking());

    MainCamera::ShakeCamera(MainCamera::ShakeAmount::Medium);
    float largest = 0;
    for (int frame = 0; frame < 6; ++frame) {
        Step();
        largest = std::max(largest, engine::Magnitude(shake->LocalPosition()));
        // The bound shrinks in a straight line with the time gone: 0.3 at the start, and 0.3 × 0.4
        // / 0.5 = 0.24 after 0.1 seconds.
        EXPECT_LE(engine::Magnitude(shake->LocalPosition()), 0.3f * (0.5f - (frame + 1) * FrameSeconds) / 0.5f + 1e-4f);
    }
    // A camera that did not move at all would satisfy the bound in the loop.
    EXPECT_GT(largest, 0);

    Core::TimeScaleManager::Get()->Pause();
    // The pause lasts twice as long as the whole shake, so a shake that ran on while paused would
    // be over by now.
    StepFor(1);
    EXPECT_TRUE(main->IsShaking());
    Core::TimeScaleManager::Get()->UnPause();
    StepFor(0.5f);
    EXPECT_FALSE(main->IsShaking());
    // The offset must end at exactly 0, since anything left over would shift the view for good.
    EXPECT_EQ(shake->LocalPosition(), Vector3{0.0f});
}

TEST_F(BattleCameraTest, TheBattleCameraIsTheGamesMainCameraWhileItLives) {
    // A tagged camera in the scene is the one found as long as no battle camera exists.
    const auto scenery = test::BuildObject(R"({ tag: "MainCamera", Camera: {} })");
    EXPECT_EQ(GameUtil::GetMainCamera(), scenery->GetComponent<engine::Camera>());
    const auto main = MakeMainCamera(R"(InitialSource: "None")");
    EXPECT_EQ(GameUtil::GetMainCamera(), main->GetCamera());
    // Destroyed within the call, so the lookup must fall back to the scenery camera without
    // waiting for a frame.
    engine::DestroyImmediate(main->GetSceneObject());
    EXPECT_EQ(GameUtil::GetMainCamera(), scenery->GetComponent<engine::Camera>());
}

TEST_F(BattleCameraTest, SequencesInterpolateBetweenKeyframesAndHoldTheLastOutsideThem) {
    const auto sequence = Cast<CameraAnimationSequence>(test::BuildAsset(R"({ CameraAnimationSequence: {
      BoneName: "Head",
      Keyframes: [{ FrameValue: 0, FOV: 60, Position: [0, 0, 0] }, { FrameValue: 1, FOV: 40, Position: [2, 0, 0],
                    Rotation: [0, 90, 0] }, { FrameValue: 2, FOV: 40, Position: [2, 4, 0] }] } })"));
    EXPECT_FLOAT_EQ(sequence->Duration(), 2);
    struct Case {
        float t;
        int fov;
        Vector3 position;
    };
    // The time is a fraction of the whole sequence of 2 frames. 0.25 is frame 0.5, halfway from 60
    // to 40 and from x 0 to 2; 0.255 is frame 0.51, where 49.8 is cut to the whole number 49. From
    // 1 on, and also below 0, the last keyframe is returned.
    for (const Case& c : {Case{0.25f, 50, {1, 0, 0}}, Case{0.255f, 49, {1.02f, 0, 0}}, Case{0.75f, 40, {2, 2, 0}},
                          Case{1.0f, 40, {2, 4, 0}}, Case{-1.0f, 40, {2, 4, 0}}, Case{3.0f, 40, {2, 4, 0}}}) {
        SCOPED_TRACE(c.t);
        const auto frame = sequence->Interpolate(c.t);
        EXPECT_EQ(frame.GetFOV(), c.fov);
        EXPECT_LT(engine::Distance(frame.GetPosition(), c.position), 1e-4f);
        // An interpolated frame has no place of its own in the sequence, and its frame value stays
        // 0.
        EXPECT_EQ(frame.GetFrameValue(), 0);
    }
    // Halfway between a turn of 0 and one of 90.
    EXPECT_NEAR(sequence->Interpolate(0.25f).GetVectorRotation().y, 45, 1e-2f);

    const auto track = New<CameraAnimationTrack>();
    track->m_Sequence = sequence;
    track->m_Speed = 2;
    // The speed multiplies the length: 2 × 2 = 4.
    EXPECT_FLOAT_EQ(track->GetAnimationDuration(), 4);
}

TEST_F(BattleCameraTest, ModeTracksSwitchOnlyToFollowOrAltar) {
    const auto main = MakeMainCamera(R"(InitialSource: "None")");
    const auto track = New<CameraModeTrack>();
    // These come before the accepted modes, while the camera is still at None, so an Animation
    // that got through would show.
    for (const auto mode : {MainCamera::Source::Animation, MainCamera::Source::None}) {
        track->m_Mode = mode;
        track->SetMode();
        EXPECT_EQ(main->CurrentMode(), MainCamera::Source::None);
    }
    track->m_Mode = MainCamera::Source::Altar;
    track->SetMode();
    EXPECT_EQ(main->CurrentMode(), MainCamera::Source::Altar);
    track->m_Mode = MainCamera::Source::Follow;
    track->SetMode();
    EXPECT_EQ(main->CurrentMode(), MainCamera::Source::Follow);

    // No animation is running, so ending one is reported as an error.
    main->EndAnimation();
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(BattleCameraTest, SceneCamerasStartElevenUnitsWideAndMapCamerasFollowTheirJoints) {
    // A portrait display with an aspect of 540 / 960 = 0.5625, set before the scene is built
    // because the start camera's size depends on it.
    engine::Screen::SetDisplaySize(540, 960);
    const auto start = test::BuildObject(R"({ CameraStartLocation: {}, /Cam: { Camera: { Orthographic: true } } })");
    // A second start location does not take the place of the first, which Get still returns.
    test::BuildObject("{ CameraStartLocation: {} }");
    EXPECT_EQ(CameraStartLocation::Get(), start->GetComponent<CameraStartLocation>());
    const Ref<engine::Camera> ortho = start->GetTransform()->Find("Cam")->GetComponent<engine::Camera>();
    // The orthographic size is half the view's height, so twice the size times the aspect is the
    // width; 11 wide needs a size of about 9.78.
    EXPECT_NEAR(ortho->OrthographicSize * 2 * ortho->Aspect(), 11, 1e-3f);

    const auto rig = test::BuildObject(R"({
      /Map: { Camera: {}, MapCameraAnim: { cameraJoint: "/Joint", cameraFovJoint: "/Fov" } },
      /Joint: { position: [1, 2, 3], rotation: [0, 90, 0] }, /Fov: { rotation: [35, 0, 0] } })");
    Step(2);
    const Ref<engine::SceneObject> map = rig->GetTransform()->Find("Map")->GetSceneObject();
    EXPECT_LT(engine::Distance(map->GetTransform()->Position(), {1, 2, 3}), 1e-4f);
    // The field of view is carried by the second joint's rotation about x, so 35 degrees there
    // become a field of view of 35.
    EXPECT_NEAR(map->GetComponent<engine::Camera>()->FieldOfView, 35, 1e-3f);
}
