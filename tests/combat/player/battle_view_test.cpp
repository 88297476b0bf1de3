#include "combat/player/cameras/fov_follow_camera_behaviour.h"
#include "combat/player/cameras/main_camera.h"
#include "content/bundles/abm.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "engine/scene/transform.h"
#include "rooms/bounds/room_bounds.h"
#include "rooms/building/room_builder.h"
#include "rooms/encounters/room_properties.h"
#include "rooms/room_controller.h"
#include "run/battle_context.h"
#include "run/chapter_director.h"
#include "run/seed_director.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/pixels.h"
#include "support/test_room.h"
#include "support/test_run.h"

namespace {

/// The first room of a run, as the battle scene's camera shows it through the hero's follow camera.
class BattleViewTest : public MenuTest {
protected:
    void SetUp() override {
        test::LoadAccountTables(test::ChapterSheets(4, 6));
        test::CreateAccount(test::Wearing({{"Cur_Energy", 20}}));
        test::StartContent();
        MenuTest::SetUp();
        test::LoadStarterScene("Battle");
        Step();
    }
};

TEST_F(BattleViewTest, TheFirstRoomIsSeenThroughTheFollowCamera) {
    engine::Screen::SetDisplaySize(540, 960);
    const auto room = test::SelfCompletingRoom::Join();
    room->HoldAtPre = true;
    Director::GetOrCreate<SeedDirector>()->SetBaseSeed(1234);
    const auto director = test::StartChapter(BattleContext::CreateDevCampaign(Loadout::CreateForBattle(), "Test", -1));
    ASSERT_TRUE(StepUntil([&] { return director->IsLoadingDone(); }, 10));
    // With no hero in it the room runs on to its end at once; without the stand-in that would leave it, it stays
    // there, and its objects with it, rather than going with the next room.
    Director::Get<Rooms::RoomController>()->DeregisterControllable(room);

    const auto main = SFCameras::MainCamera::Get();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->CurrentMode(), SFCameras::MainCamera::Source::Follow);
    const auto follow = test::InstantiateStarter("FollowCamera")->GetComponent<FOVFollowCameraBehaviour>();
    ASSERT_TRUE(follow);

    // No hero stands in the room here, so the camera frames the spot where the hero comes in.
    Ref<RoomProperties> properties;
    ASSERT_TRUE(director->TryGetRoomProperties(properties));
    const Ref<RoomBounds> bounds = director->Bounds();
    const Vector3 entry = bounds->South() + Vector3{0, 0, 1};
    for (int frame = 0; frame < 30; ++frame) {
        follow->UpdateTarget(properties->CameraType(), bounds->Width(), entry);
        Step();
    }
    const engine::Camera& view = *main->GetCamera();
    EXPECT_NEAR(view.WorldToViewportPoint(Vector3{0, 0, entry.z}).x, 0.5f, 1e-2f);
    EXPECT_GT(view.WorldToViewportPoint(entry).y, 0) << "the spot where the hero comes in is on the screen";
    EXPECT_LT(view.WorldToViewportPoint(entry).y, 0.5f);
    test::SaveScreenshot("battle_first_room");
}

} // namespace
