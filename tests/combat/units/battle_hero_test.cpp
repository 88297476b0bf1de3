/*
 * Runs the starter content in a real room: the hero comes in through her spawner, mobs through the
 * unit loader, and gestures drive her movement. Each test enters the room through the fixture,
 * which returns the hero once the unit registry knows her. Loading and animation take frames, so
 * the tests step the engine before they check a result. Two of them also save a picture of the
 * room.
 */
#include "combat/act/anim_tree_behaviour.h"
#include "combat/player/player_move_behaviour.h"
#include "combat/stats/character_intention.h"
#include "combat/stats/gesture.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/loading/unit_loader.h"
#include "combat/units/locators/locators.h"
#include "combat/units/presentation/unit_model_behaviour.h"
#include "combat/units/unit_data.h"
#include "core/services/director.h"
#include "engine/anim/animator.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "engine/scene/scene_object.h"
#include "run/bundle_unit_handle.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/engine_test.h"
#include "support/pixels.h"
#include "support/tables.h"
#include "support/test_room.h"

using engine::SceneObject;

namespace {

/// The starter tables and content, a unit registry, and a room of the starter skin to stand in.
class BattleHeroTest : public EngineTest {
protected:
    BattleHeroTest() {
        test::LoadStarterTables();
        test::StartContent();
        // The registry has to exist before a room is set up, since it is where the fixture looks
        // for the arriving hero.
        m_Units = SceneObject::Create("Units")->AddComponent<CombatUnitManager>();
        const Ref<SceneObject> camera = SceneObject::Create("Camera");
        camera->SetTag("MainCamera");
        // Where the hero's follow camera stands over her in an 11-wide room.
        camera->GetTransform()->SetPosition({0, 21, -12});
        camera->GetTransform()->SetEulerAngles({55, 0, 0});
        camera->AddComponent<engine::Camera>()->FieldOfView = 40;
    }

    /// Builds the starter room and sets it up, which loads the hero through its player spawner, and enters Pre, which
    /// places her at the entrance.
    Ref<CombatUnit> EnterRoomWithHero(test::TestRoom& room) {
        // Returns null if the room cannot be built or the hero does not arrive in time. ASSERT
        // macros need a function that returns void, so each caller asserts on the result instead.
        if (!room.Build(test::TestRoom::Layout("RoomLayout_11x21"))) return nullptr;
        room.Setup();
        room.Pre();
        // The hero need not be there as soon as Pre returns, so the registry is polled frame by
        // frame.
        if (!StepUntil([&] { return m_Units->GetMainPlayer() != nullptr; })) return nullptr;
        return m_Units->GetMainPlayer();
    }

    Ref<CombatUnitManager> m_Units;
};

TEST_F(BattleHeroTest, TheStarterHeroSpawnsAsTheMainPlayerWithHerModelAndActs) {
    test::TestRoom room;
    const Ref<CombatUnit> hero = EnterRoomWithHero(room);
    ASSERT_TRUE(hero);
    // Moves her from the entrance to a fixed place. Its height of 0 also lets the centre locator
    // below be read directly as a height above the floor.
    hero->GetTransform()->SetPosition({0, 0, -1});
    Step(2);
    EXPECT_TRUE(Is<ToonData>(hero->Data())) << "she is the starter hero of the toon table";
    ASSERT_TRUE(hero->Model());
    EXPECT_TRUE(hero->Model()->GetSceneObject()->GetComponent<engine::Animator>()) << "her model is the skinned Vessa";
    ASSERT_TRUE(hero->GetHealth());
    EXPECT_FALSE(hero->GetHealth()->IsDead());
    ASSERT_TRUE(hero->GetAnimController());
    EXPECT_TRUE(hero->GetSharedComponent<CharacterIntention>()) << "the stick and gestures reach her through it";
    ASSERT_TRUE(hero->GetCenterLocator());
    // Half her height is 0.9, so she stands about 1.8 tall.
    EXPECT_NEAR(hero->GetCenterLocator()->Position().y, 0.9f, 0.05f) << "her centre is half her height up";
    // Two frames for each node are enough to show that it starts. Victory comes last because its
    // pose is measured afterwards.
    for (const char* node : {"EnterRoom", "Revive", "InMenu", "Victory"}) {
        hero->GetAnimController()->PlayNode(node);
        Step(2);
    }
    // Gives the victory clip time to reach its pose before the arm is measured.
    StepFor(0.5f);
    const Ref<engine::Transform> arm = hero->Model()->GetTransform()->FindDescendant("armR");
    // The arm bone's up axis points downward when the arm is raised; below -0.5 it is more than
    // 120 degrees away from straight up.
    EXPECT_LT(arm->Up().y, -0.5f) << "her victory clip holds her pistol arm high";
    test::SaveScreenshot("starter-hero-in-room");
    EXPECT_FALSE(hero->GetHealth()->IsDead()) << "her nodes leave her standing";
}

TEST_F(BattleHeroTest, TheStarterMobsLoadThroughTheUnitLoaderAndSpawnAsTheirOwnKind) {
    engine::Screen::SetDisplaySize(540, 960);
    test::TestRoom room;
    const Ref<CombatUnit> hero = EnterRoomWithHero(room);
    ASSERT_TRUE(hero);
    hero->GetTransform()->SetPosition({0, 0, -1});
    const Ref<UnitLoader> loader = Director::GetOrCreate<UnitLoader>();
    loader->StartLoadingUnits({"Gnasher", "Spitter"});
    // Loading goes on over several frames, and the handles are asked for only after it is
    // complete.
    ASSERT_TRUE(StepUntil([&] { return loader->IsSetupComplete(); }));
    const struct {
        const char* id;
        UnitProperty kind;
        Vector3 place;
    } mobs[] = {{"Gnasher", UnitProperty::Melee, {-2, 0, 3}}, {"Spitter", UnitProperty::Ranged, {2, 0, 4}}};
    for (const auto& mob : mobs) {
        SCOPED_TRACE(mob.id);
        const Ref<BundleUnitHandle> handle = loader->GetUnitHandle(mob.id);
        ASSERT_TRUE(handle && handle->IsValid());
        // The half turn makes the mobs face the hero, who stands on the lower z side of them.
        const Ref<CombatUnit> unit = m_Units->Spawn(*handle, mob.place, engine::Euler(0, 180, 0), Team::TeamB);
        ASSERT_TRUE(unit && unit->Model() && unit->GetHealth());
        EXPECT_TRUE(unit->Data()->HasProperties(mob.kind | UnitProperty::Mob));
    }
    // The chapter's boss stands beside them by its look alone, to be compared in one picture.
    const Ref<SceneObject> boss = test::InstantiateStarter("GrimhornModel");
    boss->GetTransform()->SetPositionAndRotation({0, 0, 6.5f}, engine::Euler(0, 180, 0));
    StepFor(0.5f);
    // The hero and the two mobs make three. The boss is a bare model that was never spawned
    // through the registry, so it is not counted.
    EXPECT_EQ(m_Units->GetUnitList().size(), 3u);
    test::SaveScreenshot("starter-units-in-room");
    // Loops over a copy, since destroying a unit can change the registry's own list. The units go
    // before UnloadAll, which releases the content they were spawned from.
    for (const Ref<CombatUnit>& unit : std::vector(m_Units->GetUnitList())) unit->DestroyImmediate();
    loader->UnloadAll();
}

TEST_F(BattleHeroTest, ThePushOfTheStickHoldsHerInHerRunUntilItIsLetGo) {
    test::TestRoom room;
    const Ref<CombatUnit> hero = EnterRoomWithHero(room);
    ASSERT_TRUE(hero);
    // Both casts give null if she has some other kind of intention or movement, and the assertion
    // below stops the test before either is used.
    const auto intention = Cast<PlayerCharacterIntention>(hero->GetSharedComponent<CharacterIntention>());
    const auto move = Cast<PlayerMoveBehaviour>(hero->GetMovement());
    ASSERT_TRUE(intention && move);
    // MoveDown is the press of the stick and MoveUp its release; neither is a direction. The press
    // is sent once, so she must keep running for the whole 0.3 seconds without another gesture.
    intention->Gesture(Gesture::MoveDown);
    StepFor(0.3f);
    EXPECT_TRUE(move->IsMoving()) << "her run node moves her by the stick";
    intention->Gesture(Gesture::MoveUp);
    StepFor(0.2f);
    EXPECT_FALSE(move->IsMoving()) << "and lets go of her when it is let go";
}

} // namespace
