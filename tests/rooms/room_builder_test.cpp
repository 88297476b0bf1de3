/*
 * Builds rooms with TestRoom, or sets up single boundary walls by hand, and compares the resulting
 * scene objects, bounds and reported errors with numbers that follow from the layout's size.
 * Layouts come from the starter content, or are made in memory when a test needs a particular size
 * or faulty entries. Tests about a sequence of rooms use the same TestRoom throughout, calling
 * Build, Teardown and Build again to see what is kept, reused or dropped. Errors are taken with
 * TakeErrors right after the build that caused them, so that the next build starts with an empty
 * list.
 */
#include "rooms/building/room_builder.h"
#include "rooms/spawners/room_item_spawner_player.h"

#include "core/game_util.h"
#include "core/options/quor_debug_options.h"
#include "engine/base/object.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "rooms/bounds/room_bounds.h"
#include "rooms/building/room_boundry_wall.h"
#include "rooms/current_room.h"
#include "rooms/encounters/room_layout_data.h"
#include "rooms/exits/room_exit.h"
#include "rooms/exits/room_exit_collider_controller.h"
#include "rooms/items/room_item.h"
#include "rooms/items/room_item_controller.h"
#include "rooms/items/room_item_data_ref.h"
#include "rooms/room_controller.h"
#include "rooms/skins/room_item_skin.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/test_room.h"

namespace {

using test::TestRoom;
using testing::ElementsAre;

class RoomBuilderTest : public EngineTest {
protected:
    // The prefab may be null, which is how a test gets an entry that cannot be built.
    static Ref<Rooms::RoomItemDataRef> Entry(int32_t id, std::string name, Vector3 position,
                                             const Ref<Rooms::RoomItem>& prefab) {
        const auto entry = New<Rooms::RoomItemDataRef>();
        entry->SetID(id);
        entry->name = std::move(name);
        entry->SetPose(position, Quaternion{1, 0, 0, 0});
        entry->SetPrefab(prefab);
        return entry;
    }

    static Ref<Rooms::RoomItem> FloorPrefab() {
        return test::LoadStarterAsset<engine::SceneObject>("RoomItem_Floor")->GetComponent<Rooms::RoomItem>();
    }

    // The size is width, then length, and is kept as given, so a test can hand the builder a
    // length that it has to correct. The name turns up in the builder's error messages.
    static Ref<RoomLayoutData> EmptyLayout(std::string name, Vector2 size) {
        const auto layout = New<RoomLayoutData>();
        layout->SetName(std::move(name));
        layout->SetRoomDimensions(size);
        return layout;
    }

    // Gives the z of the active pieces only, in list order. Pieces that a wall has no use for at
    // the moment stay in its lists switched off, and counting them would make a wall that shrank
    // look as long as before.
    static std::vector<float> Depths(const std::vector<Ref<engine::SceneObject>>& pieces) {
        std::vector<float> depths;
        for (const auto& piece : pieces) {
            if (piece->ActiveSelf()) depths.push_back(piece->GetTransform()->Position().z);
        }
        return depths;
    }

    TestRoom m_Room;
};

// The exact length is 21.4 and the rounded one 21. The endcaps stand at half the exact length,
// 21.4 / 2 = 10.7. The spawner, the tiles and the wall art go by the rounded one, whose half is
// 10.5, which puts the spawner one unit inside at -10.5 + 1 = -9.5.
TEST_F(RoomBuilderTest, PlacesTheEndsOfARoomFromItsExactAndItsRoundedLength) {
    ASSERT_TRUE(m_Room.Build(TestRoom::Layout("RoomLayout_11x21_4")));
    const RoomBuilder& builder = m_Room.Builder();
    EXPECT_FLOAT_EQ(builder.Exit()->GetTransform()->Position().z, 10.7f);
    EXPECT_FLOAT_EQ(builder.Entrance()->GetTransform()->Position().z, -10.7f);
    EXPECT_EQ(builder.PlayerSpawner()->GetTransform()->Position(), Vector3(0, 0, -9.5f));
    EXPECT_EQ(builder.RoomRoot()->Name(), "RoomRoomLayout_11x21_4");
    // One item for each unit square: 11 x 21 = 231.
    EXPECT_EQ(builder.RoomItems().size(), 231u);
    EXPECT_TRUE(builder.RoomRoot()->GetTransform()->Find("RoomItemFloor"));
    EXPECT_EQ(builder.Bounds()->Length(), 21);
    // The skin's first 1-unit piece is the only one that new pieces are drawn from.
    EXPECT_THAT(Depths(builder.Wall(1)->SingleWallArts()), ElementsAre(10));
    // Five-unit pieces are placed by their near end: four of them from -10.5 cover 20 units, up to
    // 9.5. The unit that is left takes a single piece, which is placed by its middle, hence the 10
    // above.
    EXPECT_THAT(Depths(builder.Wall(3)->WallArts()), ElementsAre(-10.5f, -5.5f, -0.5f, 4.5f));

    // A door 3 wide in a recess 2 deep: a trigger that reaches half a unit under the frame on each side, and the bounds
    // line at the back of the recess.
    EXPECT_EQ(m_Room.Setup(), 0);
    EXPECT_EQ(builder.ExitColliderController()->Trigger()->Size(), Vector3(4, 10, 0.3f));
    EXPECT_EQ(builder.ExitColliderController()->Trigger()->GetSceneObject()->Layer(), 13);
    // The floor is 10 units larger than the rounded room both ways, 11 + 10 by 21 + 10. The side
    // wall's collider and obstacle are 8 longer than the room, 21 + 8 = 29.
    EXPECT_EQ(builder.Floor()->Size(), Vector3(21, 20, 31));
    EXPECT_EQ(builder.Wall(1)->Collider()->Size(), Vector3(29, 20, 14));
    EXPECT_EQ(builder.Wall(1)->Obstacle()->Size, Vector3(29, 2, 1));
    EXPECT_TRUE(builder.Wall(1)->Obstacle()->Carve);
    EXPECT_EQ(builder.ExitColliderController()->GetTransform()->Position(), Vector3(0, 0, 10));
    const auto& top = builder.Wall(0);
    EXPECT_EQ(top->GetSceneObject()->Layer(), GameUtil::LAYER_INDEX_ROOMENDGAP);
    ASSERT_TRUE(top->DoorCollider());
    EXPECT_EQ(top->DoorCollider()->Layer(), GameUtil::LAYER_INDEX_ROOMBOUNDS);
    // Half the rounded length, half a unit for the wall and the depth of the recess: 10.5 + 0.5 +
    // 2 = 13. The projectile bounds below go by the exact length instead: 10.7 + 2 = 12.7.
    EXPECT_EQ(top->DoorCollider()->GetTransform()->Position(), Vector3(0, 0, 13));
    EXPECT_FLOAT_EQ(builder.Bounds()->ProjectileBounds().YMax(), 12.7f);
}

TEST_F(RoomBuilderTest, WithoutARunTheRoomBuiltLastGivesItsBoundsToWhatAsks) {
    // A shot reads them through a plain pointer at each flight, and must find the same as every other reader.
    ASSERT_TRUE(m_Room.Build(TestRoom::Layout("RoomLayout_11x21_4")));
    const RoomBounds* bounds = m_Room.Builder().Bounds().Get();
    ASSERT_NE(bounds, nullptr);
    EXPECT_EQ(Rooms::CurrentRoom::PresentBounds(), bounds);
    EXPECT_EQ(Rooms::CurrentRoom::Bounds().Get(), bounds);
}

// One wall is set up three times, long, short and long again, so the last case has to bring back
// the pieces that the short one switched off.
TEST_F(RoomBuilderTest, LaysWallArtInFiveAndOneUnitPiecesAndReusesThem) {
    const auto folder = engine::SceneObject::Create("Colliders");
    const auto wall = engine::SceneObject::Create("Wall_Left", folder->GetTransform())->AddComponent<RoomBoundryWall>();
    const std::vector<Ref<engine::SceneObject>> five{test::BuildTemplate("{}", "Five")};
    // The second template has a name of its own, so that the check at the end can tell whether a
    // piece was ever made from it.
    const std::vector<Ref<engine::SceneObject>> ones{test::BuildTemplate("{}", "One"),
                                                     test::BuildTemplate("{}", "Last")};
    struct Case {
        float length;
        std::vector<float> fives;
        std::vector<float> singles;
    };
    // A length of 23 takes four fives from -11.5 to 8.5, then singles with their middles at 9, 10
    // and 11. A length of 12 takes two fives from -6 to 4, then singles at 4.5 and 5.5.
    const Case cases[] = {
        {23, {-11.5f, -6.5f, -1.5f, 3.5f}, {9, 10, 11}},
        {12, {-6, -1}, {4.5f, 5.5f}},
        {23, {-11.5f, -6.5f, -1.5f, 3.5f}, {9, 10, 11}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.length);
        const auto bounds = New<RoomBounds>();
        bounds->Initialize(*EmptyLayout("Walls", {10, test.length}), {});
        wall->Setup(*bounds, BoundPosition::Left, &five, &ones);
        EXPECT_EQ(Depths(wall->WallArts()), test.fives);
        EXPECT_EQ(Depths(wall->SingleWallArts()), test.singles);
        // The wall's middle lies half a unit outside the room's width of 10: -5 - 0.5 = -5.5.
        EXPECT_EQ(wall->GetTransform()->Position(), Vector3(-5.5f, 0, 0));
    }
    // Four and three are what the longest case needs, so going back to it has not made the lists
    // grow.
    EXPECT_EQ(wall->WallArts().size(), 4u);
    EXPECT_EQ(wall->SingleWallArts().size(), 3u);
    for (const auto& piece : wall->SingleWallArts()) EXPECT_EQ(piece->Name(), "One");
}

// Goes from a door to none and back on one wall. A recess deeper than 0 puts the wall on one layer
// and gives it a door collider; a depth of 0 puts it on another layer, without an active collider.
TEST_F(RoomBuilderTest, TheTopWallKeepsOneDoorColliderThatFollowsTheDoor) {
    const auto wall = engine::SceneObject::Create("Wall_Top")->AddComponent<RoomBoundryWall>();
    struct Case {
        float depth;
        int layer;
        bool door;
    };
    for (const Case& test : {Case{2, 23, true}, Case{0, 25, false}, Case{3, 23, true}}) {
        SCOPED_TRACE(test.depth);
        DoorDimensions door;
        door.m_DoorOffset.z = test.depth;
        const auto bounds = New<RoomBounds>();
        bounds->Initialize(*EmptyLayout("Door", {10, 10}), door);
        wall->Setup(*bounds, BoundPosition::Top, nullptr, nullptr);
        EXPECT_EQ(wall->GetSceneObject()->Layer(), test.layer);
        // The pointer is tested first, so a missing collider and a switched-off one both count as
        // no door.
        EXPECT_EQ(wall->DoorCollider() && wall->DoorCollider()->ActiveSelf(), test.door);
        // Half the length of 10, half a unit for the wall, and the depth: 7.5 for a depth of 2 and
        // 8.5 for a depth of 3.
        if (test.door) EXPECT_FLOAT_EQ(wall->DoorCollider()->GetTransform()->Position().z, 5.5f + test.depth);
    }
    EXPECT_EQ(wall->GetTransform()->ChildCount(), 1);
}

// Each entrance shows the variant of the exit before it, and the first room, which has no exit
// before it, has none. The checks know two variants, Arch and Gate, so never repeating one means
// that they alternate over the four rooms.
TEST_F(RoomBuilderTest, TheExitNeverShowsTheSameVariantTwiceInARow) {
    const auto layout = EmptyLayout("Plain", {7, 9});
    std::vector<std::string> shown;
    Ref<SORoomEndcapVariant> previous;
    for (int room = 0; room < 4; ++room) {
        ASSERT_TRUE(m_Room.Build(layout));
        const auto variant = m_Room.Builder().ExitVariant();
        ASSERT_TRUE(variant);
        EXPECT_EQ(m_Room.Builder().EntranceVariant(), previous);
        EXPECT_NE(variant, previous);
        const auto exit = m_Room.Builder().Exit()->GetTransform();
        EXPECT_EQ(exit->Find(variant->Name() == "RoomVariant_Arch" ? "Arch" : "Gate")->GetSceneObject()->ActiveSelf(),
                  true);
        EXPECT_EQ(exit->Find(variant->Name() == "RoomVariant_Arch" ? "Gate" : "Arch")->GetSceneObject()->ActiveSelf(),
                  false);
        previous = variant;
        m_Room.Teardown();
    }

    // A test variant wins even over the one shown last.
    QuorDebugOptions::BattleTestVariant.SetString(previous->Name());
    QuorDebugOptions::BattleTestVariant.Set();
    ASSERT_TRUE(m_Room.Build(layout));
    EXPECT_EQ(m_Room.Builder().ExitVariant(), previous);
}

// With a single variant there is nothing to alternate. None is recorded as chosen, yet its object
// must still be shown, and after the teardown there is none for an entrance to take over.
TEST_F(RoomBuilderTest, AnExitPieceWithOneVariantChoosesNone) {
    auto skin = TestRoom::Skin();
    const auto cap = New<SORoomEndcap>();
    cap->SetName("Single");
    const auto piece =
        test::BuildTemplate(R"({ RoomExit: {}, /Only: { RoomEndcapVariant: { Variants: ["RoomVariant_Arch"] } } })");
    // The cap goes into both tables, because the builder looks up an exit and an entrance and
    // fails when either is missing.
    skin->m_Exits.Set(cap, piece);
    skin->m_Entrances.Set(cap, piece);
    ASSERT_TRUE(m_Room.Build(EmptyLayout("One", {5, 5}), skin, cap));
    EXPECT_FALSE(m_Room.Builder().ExitVariant());
    EXPECT_TRUE(m_Room.Builder().Exit()->GetTransform()->Find("Only")->GetSceneObject()->ActiveSelf());
    m_Room.Teardown();
    EXPECT_FALSE(m_Room.Builder().EntranceVariant());
}

// The exit is looked up before the entrance, so a cap that the skin lacks altogether gives one
// error, about the exit. The second build gets past the exit and fails at the entrance, and there
// the exit already found must not stay behind.
TEST_F(RoomBuilderTest, AMissingEndcapFailsTheBuildAndLeavesNoHalfRoom) {
    const auto unknown = New<SORoomEndcap>();
    unknown->SetName("Nowhere");
    EXPECT_FALSE(m_Room.Build(EmptyLayout("Lost", {5, 5}), TestRoom::Skin(), unknown));
    EXPECT_THAT(TakeErrors(), ElementsAre("RoomBuilder.ConstructEndcaps() Exit Nowhere is null "));

    // An exit the skin knows, with an entrance that it does not.
    auto skin = TestRoom::Skin();
    skin->m_Exits.Set(unknown, test::BuildTemplate("{ RoomExit: {} }"));
    EXPECT_FALSE(m_Room.Build(EmptyLayout("Lost", {5, 5}), skin, unknown));
    EXPECT_THAT(TakeErrors(), ElementsAre("RoomBuilder.ConstructEndcaps() Entrance Nowhere is null "));
    EXPECT_FALSE(m_Room.Builder().Exit());
    EXPECT_FALSE(m_Room.Builder().Entrance());
    EXPECT_TRUE(m_Room.Builder().RoomItems().empty());

    // The same builder must work again after two failed builds, with no teardown in between.
    EXPECT_TRUE(m_Room.Build(EmptyLayout("Found", {5, 5})));
}

// Five entries give three items. The null entry and the one without a prefab are skipped, while
// zZero and zTwin are built but refused when they register, one for its ID of 0 and the other for
// the ID that zGood already holds.
TEST_F(RoomBuilderTest, BadEntriesAreReportedAndTheRestIsBuilt) {
    const auto layout = EmptyLayout("Faulty", {5, 0.5f});
    const auto floor = FloorPrefab();
    layout->RoomItemsRefs() = {
        Entry(1, "zGood", {0, 0, 0}, floor),       nullptr,
        Entry(2, "zNoPrefab", {1, 0, 0}, nullptr), Entry(0, "zZero", {2, 0, 0}, floor),
        Entry(1, "zTwin", {-1, 0, 0}, floor),
    };
    ASSERT_TRUE(m_Room.Build(layout));
    EXPECT_THAT(TakeErrors(),
                ElementsAre("[RoomBuilder] Layout Faulty has RoomDimensions (5, 0.5) outside 1 to 100; it is built at "
                            "the nearest size",
                            "Null room item in room Faulty", "Missing prefab for room item zNoPrefab in room Faulty",
                            testing::HasSubstr("has invalid ID"), testing::HasSubstr("has duplicate ID 1")));
    // Refused items are built all the same, but take no part in the room.
    EXPECT_EQ(m_Room.Builder().RoomItems().size(), 3u);
    EXPECT_EQ(m_Room.Builder().Bounds()->Length(), 1);
    // The first holder of an ID keeps it, so 1 leads to zGood and not to zTwin.
    EXPECT_EQ(m_Room.Controller().RoomItems()->GetItem(1), m_Room.Builder().RoomItems().front());
}

// Compares references held across the teardown, so the second room must use the very same objects
// and not equal copies.
TEST_F(RoomBuilderTest, TheSameSkinKeepsItsLightingAndWallArt) {
    const auto layout = TestRoom::Layout("RoomLayout_11x21");
    ASSERT_TRUE(m_Room.Build(layout));
    const auto lighting = m_Room.Builder().LightObject();
    const auto art = m_Room.Builder().Wall(1)->WallArts().front();
    ASSERT_TRUE(lighting);
    EXPECT_TRUE(m_Room.Builder().ShadowLight());
    EXPECT_EQ(lighting->Tag(), "Persist");
    m_Room.Teardown();
    ASSERT_TRUE(m_Room.Build(layout));
    EXPECT_EQ(m_Room.Builder().LightObject(), lighting);
    EXPECT_EQ(m_Room.Builder().Wall(1)->WallArts().front(), art);
}

TEST_F(RoomBuilderTest, FiveRoomsLeaveOnlyWhatPersistsAndLeakNothing) {
    const auto layout = TestRoom::Layout("RoomLayout_11x21");
    // Asks for a release and steps on before counting, so that objects which are merely waiting to
    // be let go are not taken for a leak.
    const auto count = [] {
        Step();
        engine::FrameLoop::RequestRelease();
        Step(2);
        return engine::CountLiveObjects();
    };
    engine::SceneObject::Create("Clutter");
    // The first room sets the baseline, because it makes the things that persist; the four after
    // it must add nothing.
    m_Room.Play(layout);
    const auto afterFirst = count();
    for (int room = 0; room < 4; ++room) m_Room.Play(layout);
    EXPECT_EQ(count(), afterFirst);
    // Clutter was made without the Persist tag before the first room, so this also shows that
    // untagged roots are cleared away.
    for (const auto& root : engine::Scene::Active()->Roots()) EXPECT_EQ(root->Tag(), "Persist") << root->Name();
}

TEST_F(RoomBuilderTest, ARoomIsWalkedAroundWhatCarvesItsFloorUntilItIsTornDown) {
    // A block across most of the room's width, standing before the room is built, as the layout's blocks do.
    const auto block = engine::SceneObject::Create("Block");
    // With its middle at -1.5 and a width of 8, the block spans -5.5 to 2.5 in a room that spans
    // -5.5 to 5.5, which leaves 3 units open on the right.
    block->GetTransform()->SetPosition({-1.5f, 0, 0});
    const auto obstacle = block->AddComponent<engine::NavMeshObstacle>();
    obstacle->Size = {8, 2, 1};
    obstacle->Carve = true;
    ASSERT_TRUE(m_Room.Build(TestRoom::Layout("RoomLayout_11x21")));
    const Ref<engine::NavMesh>& mesh = engine::NavMesh::Current();
    ASSERT_TRUE(mesh);
    engine::NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({-3, 0, -8}, {-3, 0, 8}, engine::NavMesh::AllAreas, path));
    EXPECT_EQ(path.Status, engine::NavMeshPathStatus::PathComplete);
    // Round the block's open end rather than through it.
    EXPECT_GT(path.Corners.size(), 2u);
    // The straight way from z = -8 to z = 8 is 16 long, so a path longer than 16.5 must have gone
    // sideways.
    EXPECT_GT(path.Length(), 16.5f);
    m_Room.Teardown();
    EXPECT_FALSE(engine::NavMesh::Current());
}

} // namespace
