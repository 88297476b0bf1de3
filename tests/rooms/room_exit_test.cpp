/*
 * Lets a hero with a body of her own meet the exit trigger of a built room and collects the room
 * events that this sends. The tests place or walk her by setting her position and then stepping
 * frames, so that the physics can notice the contact. The exit stays shut until the room's Post,
 * which each test calls itself, and Teardown has to come before the next room is started.
 */
#include "rooms/exits/room_exit_collider_controller.h"

#include "combat/units/combat_unit.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "rooms/building/room_builder.h"
#include "rooms/exits/room_endcap.h"
#include "rooms/exits/room_exit.h"
#include "rooms/skins/room_item_skin.h"
#include "rooms/spawners/room_item_spawner_player.h"
#include "run/battle_message.h"
#include "support/combat_arena.h"
#include "support/pixels.h"
#include "support/test_room.h"

namespace {

using testing::ElementsAre;

/// The hero walks a room of the starter content, whose exit trigger lies at z = 10.3.
class RoomExitTest : public test::CombatArenaTest {
protected:
    RoomExitTest() {
        BattleMessage::RegisterAction(BattleMessage::Type::RoomEvent, [this](const BattleMessage::RoomEventData& data) {
            m_Events.push_back(data.Event);
        });
    }

    // Stops after Complete, so that a test can look at the shut exit before it calls Post. A
    // failed build leaves only this helper and not the test that called it.
    void StartRoom() {
        ASSERT_TRUE(m_Room.Build(test::TestRoom::Layout("RoomLayout_11x21")));
        m_Room.Setup();
        m_Room.Pre();
        m_Room.Active();
        m_Room.Complete();
    }

    test::TestRoom m_Room;
    std::vector<RoomEvent> m_Events;
};

TEST_F(RoomExitTest, OnlyTheHeroTakesTheOpenExitAndOnlyOnce) {
    StartRoom();
    // The arena's units have no body of their own.
    const auto body = [](const Ref<CombatUnit>& unit, Vector3 position) {
        unit->GetSceneObject()->AddComponent<engine::CapsuleCollider>();
        unit->GetTransform()->SetPosition(position);
    };
    const auto hero = m_Arena.SpawnHero();
    // The mob stands in the trigger as well, so the single event after Post also shows that it
    // sends none.
    body(m_Arena.SpawnMob("Brute", {}), {0.5f, 0, 10.3f});
    body(hero, {0, 0, 10.3f});
    Step(3);
    EXPECT_THAT(m_Events, ElementsAre()) << "the exit is shut before Post";

    // The hero is already standing in the trigger when it opens, and must be noticed without
    // stepping in again.
    m_Room.Post();
    Step(3);
    EXPECT_THAT(m_Events, ElementsAre(RoomEvent::UnloadRoom));
    EXPECT_TRUE(m_Room.Builder().ExitColliderController()->ExitTaken());

    // Leaving the trigger and coming back sends no second event, because the exit counts as taken.
    hero->GetTransform()->SetPosition({0, 0, 0});
    Step(3);
    hero->GetTransform()->SetPosition({0, 0, 10.3f});
    Step(3);
    EXPECT_THAT(m_Events, ElementsAre(RoomEvent::UnloadRoom));
    m_Room.Teardown();
    EXPECT_FALSE(m_Room.Builder().ExitColliderController()->ExitTrigger()->ActiveSelf());
}

/// The door 3 wide opens at x = ±1.5, under a frame to ±2. A hero of half a unit's radius who walks up with her middle
/// past the opening's edge stands against the wall under the frame, where she looks to be in the doorway: she goes
/// through.
TEST_F(RoomExitTest, TheHeroWhoWalksUpAtTheDoorsEdgeGoesThrough) {
    StartRoom();
    const auto look = m_Room.Builder().Exit()->GetComponent<RoomExitDoorLook>();
    ASSERT_TRUE(look);
    EXPECT_FALSE(look->IsOpen()) << "shut while the room is fought";
    m_Room.Post();
    EXPECT_TRUE(look->IsOpen());

    const auto hero = m_Arena.SpawnHero();
    hero->GetSceneObject()->AddComponent<engine::CapsuleCollider>()->SetRadius(0.5f);
    // Her middle at -2.2 is beyond the frame's edge at -2, but with a radius of 0.5 her body
    // reaches to -1.7, which is 0.3 into the trigger. Steps of a quarter unit are shorter than her
    // body, so she cannot skip past the trigger between two frames.
    for (float z = -9; z <= 10.0f && m_Events.empty(); z += 0.25f) {
        hero->GetTransform()->SetPosition({-2.2f, 0, z});
        Step();
    }
    EXPECT_THAT(m_Events, ElementsAre(RoomEvent::UnloadRoom));
    m_Room.Teardown();
    StartRoom();
    EXPECT_FALSE(m_Room.Builder().Exit()->GetComponent<RoomExitDoorLook>()->IsOpen()) << "the next door is shut";
}

TEST_F(RoomExitTest, TheHeroWalksOutOfTheFirstRoomIntoTheSecond) {
    engine::Screen::SetDisplaySize(540, 960);
    StartRoom();
    const auto first = m_Room.Builder().ExitVariant();
    m_Room.Post();

    const auto hero = m_Arena.SpawnHero();
    hero->GetSceneObject()->AddComponent<engine::CapsuleCollider>();
    for (float z = -9; z <= 10.5f && m_Events.empty(); z += 0.25f) {
        hero->GetTransform()->SetPosition({0, 0, z});
        Step();
    }
    ASSERT_THAT(m_Events, ElementsAre(RoomEvent::UnloadRoom));
    m_Room.Teardown();

    StartRoom();
    // The hero outlives the first room and still stands at its exit, so she has to be moved to the
    // new room's start.
    hero->GetTransform()->SetPosition(m_Room.Builder().PlayerSpawner()->GetTransform()->Position());
    EXPECT_NE(m_Room.Builder().ExitVariant(), first);
    // The door she enters by looks like the one she left by, while the new exit differs from both.
    EXPECT_EQ(m_Room.Builder().EntranceVariant(), first);
    const auto camera = engine::SceneObject::Create("RoomCamera");
    camera->SetTag("MainCamera");
    camera->GetTransform()->SetPosition({0, 26, -17});
    camera->GetTransform()->LookAt({0, 0, 1});
    camera->AddComponent<engine::Camera>()->BackgroundColor = Color(0.1f, 0.1f, 0.16f, 1);
    test::SaveScreenshot("rooms_second_room");
}

} // namespace
