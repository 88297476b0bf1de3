/*
 * Drives teleporter pairs, water tiles and a treasure inside a simulated puzzle room, moving the
 * hero by hand and stepping frames until a trigger reacts. Most teleporter tests build two linked
 * ends with MakePair, start the room and then walk the hero in, an order that matters because an
 * end ignores her before the room is active. The last test runs the same trip with the prefab from
 * the content bundle and also watches the hero's process. Blocked input is global state, so the
 * tests check that it is released again.
 */
#include "rooms/puzzles/room_item_teleporter.h"

#include "combat/processes/process_kinds.h"
#include "combat/processes/processor.h"
#include "combat/units/combat_unit.h"
#include "content/bundles/abm.h"
#include "content/bundles/content_abm.h"
#include "core/util/vector_util.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "rooms/items/room_item_controller.h"
#include "rooms/puzzles/room_item_tile.h"
#include "rooms/puzzles/room_item_treasure.h"
#include "rooms/room_controller.h"
#include "rooms/skins/room_item_skin.h"
#include "support/content.h"
#include "support/near.h"
#include "support/puzzle_room.h"
#include "ui/util/input_behaviours.h"

namespace {

using Input = Core::UI::InterceptInputBehaviour;

class RoomItemTeleporterTest : public test::PuzzleRoomTest {
protected:
    /// A pair from (-3, 0, -4) to (3, 0, 4), each with a trigger box.
    void MakePair(float cooldown, bool glide, int32_t team = 2) {
        for (const int32_t id : {9101, 9102}) {
            // The ends are 6 apart in x and 8 in z, so 10 units in all with the origin halfway.
            // The tests use the origin both as neutral ground and as the midpoint of a glide.
            const Vector3 where = id == 9101 ? Vector3{-3, 0, -4} : Vector3{3, 0, 4};
            const auto end = engine::SceneObject::Create(Format("Teleporter{0}", id));
            end->GetTransform()->SetPosition(where);
            end->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
            const auto resting = engine::SceneObject::Create("Ready");
            // The tests find this child again by the name \"Ready\" to see whether the end looks
            // usable, so the name and the parent both matter.
            resting->GetTransform()->SetParent(end->GetTransform());
            const auto teleporter = end->AddComponent<RoomItemTeleporter>();
            test::SetField(*teleporter, "m_TeleportTime", 0.5f);
            test::SetField(*teleporter, "m_ConstantMove", glide);
            test::SetField(*teleporter, "m_Team", team);
            test::SetField(*teleporter, "m_ToggleObjectOnCooldown", resting);
            (id == 9101 ? m_From : m_To) = teleporter;
        }
        // The two entries differ only in the counterpart's id: each end names the other, and both
        // get the same cooldown.
        const auto entry = [cooldown](int32_t counterPart) {
            const auto data = New<RoomItemTeleporterDataRef>();
            data->m_CounterPartID = counterPart;
            data->m_CooldownTime = cooldown;
            return data;
        };
        // Both are registered before either resolves its counterpart.
        PlaceExisting(m_From, 9101, entry(9102), false);
        PlaceExisting(m_To, 9102, entry(9101));
        m_From->OnInitialize();
    }
    Vector3 HeroAt() const { return Hero()->GetTransform()->Position(); }

    Ref<RoomItemTeleporter> m_From;
    Ref<RoomItemTeleporter> m_To;
};

TEST_F(RoomItemTeleporterTest, AJumpHoldsTheHeroFacingTheDestinationThenPutsHerThere) {
    MakePair(0, false);
    MoveHero(-3, -4);
    Step(3);
    EXPECT_FALSE(m_From->IsTriggered()) << "nothing works before Active";
    // She steps off before the room starts, so that what follows is a fresh entry and not a
    // leftover overlap from the inactive phase.
    MoveHero(0, 0);
    Step(2);
    StartRoom();
    MoveHero(-3, -4);
    ASSERT_TRUE(StepUntil([&] { return m_From->IsTriggered(); }, 0.2f));
    EXPECT_TRUE(Input::IgnoreInput());
    // From (-3, 0, -4) to (3, 0, 4) is (6, 0, 8), which normalises to (0.6, 0, 0.8).
    EXPECT_THAT(Hero()->GetTransform()->Forward(), test::Near(engine::Normalized(Vector3{6, 0, 8})));
    // The teleport takes 0.5 seconds. After 0.4 she must not have moved, and the 0.2 second window
    // that follows takes in the moment of the jump.
    StepFor(0.4f);
    EXPECT_EQ(HeroAt(), Vector3(-3, 0, -4)) << "she waits at the source";
    ASSERT_TRUE(StepUntil([&] { return !m_From->IsTriggered(); }, 0.2f));
    EXPECT_EQ(HeroAt(), Vector3(3, 0, 4));
    EXPECT_FALSE(Input::IgnoreInput());

    // She now stands inside the other end's trigger box. Without a rule that an arrival does not
    // count as an entry, two ends with no cooldown would pass her back and forth forever.
    Step(5);
    EXPECT_FALSE(m_To->IsTriggered()) << "she is not sent back at once";
    MoveHero(0, 0);
    Step(3);
    MoveHero(3, 4);
    EXPECT_TRUE(StepUntil([&] { return m_To->IsTriggered(); }, 0.2f)) << "after walking out and in again she is";
}

TEST_F(RoomItemTeleporterTest, AGlideIsHalfwayAtHalfTime) {
    MakePair(0, true);
    StartRoom();
    MoveHero(-3, -4);
    ASSERT_TRUE(StepUntil([&] { return m_From->IsTriggered(); }, 0.2f));
    // Half of the 0.5 second teleport. The glide covers 10 units at 20 units a second, so a frame
    // of a sixtieth of a second is 0.333 units, just inside the 0.34 allowed below.
    StepFor(0.25f);
    // The frame that found her in the volume already moved her on by one frame's glide, a third of a unit.
    EXPECT_LT(glm::distance(HeroAt(), Vector3{0, 0, 0}), 0.34f) << "halfway, to within a frame";
    ASSERT_TRUE(StepUntil([&] { return !m_From->IsTriggered(); }, 0.3f));
    EXPECT_EQ(HeroAt(), Vector3(3, 0, 4));
}

TEST_F(RoomItemTeleporterTest, OnlyAllowedTeamsAreCarried) {
    struct Case {
        int32_t mask;
        bool carried;
    };
    Hero()->GetAllegiance().StartChange(Team::TeamB);
    // The masks differ only in the bit worth 4 (6 = 2 + 4), so that bit is what admits a hero of
    // TeamB.
    for (const Case& test : {Case{2, false}, Case{6, true}}) {
        if (m_From) {
            // Both passes use ids 9101 and 9102, so the first pair and its registrations have to
            // go before the second is placed.
            DestroyImmediate(m_From->GetSceneObject());
            DestroyImmediate(m_To->GetSceneObject());
            Director::GetOrCreate<Rooms::RoomController>()->RoomItems()->RoomTeardown();
        }
        MakePair(0, false, test.mask);
        // The ends are activated directly, because this test never starts the room and needs a new
        // pair active on each pass.
        m_From->OnRoomActive();
        m_To->OnRoomActive();
        MoveHero(0, 0);
        Step(2);
        MoveHero(-3, -4);
        // For the refused team StepUntil runs out its 0.2 seconds and returns false, which is the
        // expected result there.
        EXPECT_EQ(StepUntil([&] { return m_From->IsTriggered(); }, 0.2f), test.carried) << test.mask;
    }
}

TEST_F(RoomItemTeleporterTest, BothEndsRestAfterATeleportAndAVanishedUnitFreesTheInput) {
    MakePair(3, false);
    StartRoom();
    MoveHero(-3, -4);
    ASSERT_TRUE(StepUntil([&] { return m_From->IsTriggered(); }, 0.2f));
    ASSERT_TRUE(StepUntil([&] { return !m_From->IsTriggered(); }, 0.6f));
    // Only the first end carried her, yet both must rest. Otherwise she could walk straight back
    // through the other one.
    EXPECT_TRUE(m_From->IsOnCooldown() && m_To->IsOnCooldown());
    EXPECT_FALSE(m_From->GetTransform()->Find("Ready")->GetSceneObject()->ActiveSelf());
    // 2.9 and then 0.2 seconds bracket the 3 second cooldown: still resting before it ends, ready
    // by 3.1.
    StepFor(2.9f);
    EXPECT_TRUE(m_To->IsOnCooldown());
    StepFor(0.2f);
    EXPECT_FALSE(m_To->IsOnCooldown());
    EXPECT_TRUE(m_To->GetTransform()->Find("Ready")->GetSceneObject()->ActiveSelf());

    // The hero walks back in and is taken out of the world half-way.
    MoveHero(0, 0);
    Step(3);
    MoveHero(3, 4);
    ASSERT_TRUE(StepUntil([&] { return m_To->IsTriggered(); }, 0.2f));
    ASSERT_TRUE(Input::IgnoreInput());
    // The hero is destroyed while the teleport holds the input, so the end has one frame to notice
    // that its unit is gone. The interrupted trip still starts the cooldown on both ends.
    DestroyImmediate(Hero()->GetSceneObject());
    Step();
    EXPECT_FALSE(Input::IgnoreInput()) << "the input is not left blocked";
    EXPECT_FALSE(m_To->IsTriggered());
    EXPECT_TRUE(m_To->IsOnCooldown() && m_From->IsOnCooldown());
}

class RoomItemWaterTest : public test::PuzzleRoomTest {};

TEST_F(RoomItemWaterTest, EachNamedNeighbourGetsItsEdgePiece) {
    const auto entry = New<RoomItemWaterDataRef>();
    // The position in the list is the side and the value is the kind of edge, with -1 for none.
    // Here side 1 has kind 5, which gives a single piece on the +z border, facing outwards.
    entry->m_Edges = {-1, 5, -1, -1, -1, -1, -1, -1};
    const auto water = Place<Rooms::RoomItemWater>(9201, {2, 0, 3}, entry);
    water->ChangeSkin(test::LoadStarterAsset<SORoomItemSkin>("RoomSkin_Dusk"));
    ASSERT_EQ(water->EdgeArt().size(), 1u);
    const auto piece = water->EdgeArt().front()->GetTransform();
    EXPECT_EQ(piece->LocalPosition(), Vector3(0, 0.1f, 0.5f));
    EXPECT_THAT(piece->Forward(), test::Near(Vector3{0, 0, 1}));
    // x + z * 100000 gives 300002 for this tile and 200003 for the one at (3, 0, 2), so swapped
    // coordinates do not collide.
    EXPECT_EQ(water->TileID(), 2 + 3 * 100000);
    EXPECT_NE(water->TileID(), Place<Rooms::RoomItemWater>(9202, {3, 0, 2})->TileID());

    // Kind 0 is a real edge, unlike -1. Three sides are named, but kind 9 is reported and skipped,
    // which leaves two pieces.
    water->SetEdges({4, -1, -1, -1, 0, -1, -1, 9});
    water->ChangeSkin(water->CurrentSkin());
    EXPECT_EQ(water->EdgeArt().size(), 2u) << "a kind past the skin's list is skipped";
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("Item9201 m_Edges[7] is 9, which names no water edge"));
    // Side 1 has the same kind 5 that worked above, so it is the list's length of seven that
    // suppresses every edge.
    water->SetEdges({-1, 5, -1, -1, -1, -1, -1});
    water->ChangeSkin(water->CurrentSkin());
    EXPECT_TRUE(water->EdgeArt().empty()) << "seven values show no edges";
}

TEST_F(RoomItemWaterTest, ATreasureOpensOnceForTheHeroAlone) {
    const auto treasure = engine::SceneObject::Create("Treasure");
    treasure->GetTransform()->SetPosition({2, 0, 2});
    treasure->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    const auto item = treasure->AddComponent<RoomItemTreasure>();
    // The rock overlaps the treasure with a collider but has no combat unit, so the overlap alone
    // must not open it.
    const auto mob = engine::SceneObject::Create("Rock");
    mob->AddComponent<engine::SphereCollider>();
    mob->GetTransform()->SetPosition({2, 0, 2});
    Step(2);
    EXPECT_FALSE(item->IsTriggered()) << "a collider without the hero is nobody";
    MoveHero(2, 2);
    Step(2);
    EXPECT_TRUE(item->IsTriggered());
}

} // namespace

namespace {

// The shipped pair, as the room's bundle gives it: the hero who steps in plays the teleport in her act graph while she
// glides, and is free again on arrival.
TEST_F(RoomItemTeleporterTest, TheShippedTeleporterKeepsTheHeroBusyWithTheTeleportOnTheWay) {
    const auto load = ContentABM::Instance()->LoadAssetAsyncFromCatalog<engine::SceneObject>("RoomItem_Teleporter");
    ASSERT_TRUE(load);
    ASSERT_TRUE(StepUntil([&] { return load->IsDone(); }, 5.0f));
    ASSERT_TRUE(load->GetAsset());
    for (const int32_t id : {9201, 9202}) {
        const auto end = Instantiate(load->GetAsset());
        end->GetTransform()->SetPosition(id == 9201 ? Vector3{-3, 0, -4} : Vector3{3, 0, 4});
        (id == 9201 ? m_From : m_To) = end->GetComponent<RoomItemTeleporter>();
    }
    const auto entry = [](int32_t counterPart) {
        // Only the counterpart is filled in. The team, the travel time and the kind of movement
        // stay as the prefab has them.
        const auto data = New<RoomItemTeleporterDataRef>();
        data->m_CounterPartID = counterPart;
        return data;
    };
    PlaceExisting(m_From, 9201, entry(9202), false);
    PlaceExisting(m_To, 9202, entry(9201));
    m_From->OnInitialize();
    StartRoom();
    StepFor(1);
    MoveHero(-3, -4);
    ASSERT_TRUE(StepUntil([&] { return m_From->IsTriggered(); }, 0.2f));
    const auto& processor = Hero()->Processor();
    ASSERT_TRUE(processor);
    StepFor(0.4f);
    // The cast gives null when the active process is of another kind, so this checks the kind and
    // not merely that something is running.
    EXPECT_TRUE(Cast<TeleportActive>(processor->CurrentActive())) << "she does nothing else on the way";
    ASSERT_TRUE(StepUntil([&] { return !m_From->IsTriggered(); }, 1));
    // Two frames let the teleport process end after the arrival before she is expected to be free.
    Step(2);
    EXPECT_FALSE(Cast<TeleportActive>(processor->CurrentActive()));
    EXPECT_EQ(HeroAt(), Vector3(3, 0, 4));
}

} // namespace
