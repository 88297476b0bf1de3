/*
 * Plays one fight in the starter battle scene, from the kills that fill the ultimate's meter to
 * the double tap that spends it and hurts a mob nearby. SetUp prepares the sandbox run, the scene,
 * the room and the units in that order, and the test then advances the game only by stepping
 * frames and injecting taps. Each stage is checked both on the ultimate itself and on what the bar
 * shows.
 */
#include "app/states/game_state_manager.h"
#include "combat/abilities/player_ultimate_behaviour.h"
#include "combat/abilities/ultimate_bar_ui_object.h"
#include "combat/player/cameras/fov_follow_camera_behaviour.h"
#include "combat/player/world_ui/unit_world_ui_behaviour.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/loading/unit_loader.h"
#include "combat/units/unit_data.h"
#include "content/bundles/content_abm.h"
#include "core/services/director.h"
#include "engine/gfx/light.h"
#include "engine/gfx/screen.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/image.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "run/battle_result.h"
#include "run/bundle_unit_handle.h"
#include "support/account_test.h"
#include "support/combat_arena.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/pixels.h"
#include "support/tables.h"
#include "support/test_room.h"

namespace {

using test::CombatArena;

/// The starter hero in the battle scene with the starter relic in her loadout, among Gnashers: her bar carries the
/// meter of the relic's ultimate.
class StarterUltimateTest : public EngineTest {
protected:
    void SetUp() override {
        engine::Screen::SetDisplaySize(540, 960);
        test::LoadStarterTables();
        test::StartContent();
        test::CreateAccount(test::Wearing());
        AccountBattle::StartSandbox();
        GameStateManager::RequestState(GameState::None);
        // Written before the scene loads and the hero spawns, so that both start with the relic
        // already in the loadout.
        Director::Get<AccountBattle>()->Context()->GetLoadout()->Gear()["Relic01"] = "Relic_Stormcaller";
        test::LoadStarterScene("Battle");
        m_Units = engine::SceneObject::Create("Units")->AddComponent<CombatUnitManager>();
        engine::SceneObject::Create("Sun")->AddComponent<engine::Light>()->GetTransform()->SetEulerAngles({50, -30, 0});
        ASSERT_TRUE(m_Room.Build(test::TestRoom::Layout("RoomLayout_11x21")));
        m_Loader = Director::GetOrCreate<UnitLoader>();
        m_Loader->StartLoadingUnits({"Gnasher"});
        // Loading runs across frames, so SetUp steps until it is done. If the wait fails, the
        // assertion ends SetUp here and the hero's handle stays null.
        ASSERT_TRUE(StepUntil([&] { return m_Loader->IsSetupComplete(); }));
        const StatData::CoreStatPair core[] = {{CoreUnitStat::HP, TunableValue(500)}};
        m_HeroHandle = ContentABM::LoadUnitAsync(ToonDB::Get("Vessa"), AppliedStats::Create("Vessa", core, {}));
        ASSERT_TRUE(StepUntil([&] { return m_HeroHandle->IsDone(); }));
        m_Hero = m_Units->Spawn(*m_HeroHandle, {0, 0, -3}, engine::Euler(0, 0, 0), Team::TeamA);
        // Without a run her follow camera frames the room that it is told of.
        FOVFollowCameraBehaviour::Get()->UpdateTarget(RoomData::CameraTypeEnum::Normal, 11, m_Hero->GetRootPosition());
        Step(2);
        m_Ultimate = m_Hero->GetSharedComponent<PlayerUltimateBehaviour>();
        m_Bar = engine::FindObjectOfType<UltimateBarUIObject>(true);
        BattleMessage::RegisterAction(BattleMessage::Type::UltimateUsed,
                                      [this](const Ref<PlayerUltimateBehaviour>&) { ++m_Used; });
    }

    void TearDown() override {
        // Walks a copy of the list, so that destroying units cannot disturb the loop. The units go
        // before the handles they were spawned from are unloaded.
        for (const Ref<CombatUnit>& unit : std::vector(m_Units->GetUnitList()))
            if (unit) unit->DestroyImmediate();
        // Null when SetUp stopped before it asked for the hero.
        if (m_HeroHandle) m_HeroHandle->Unload();
        m_Loader->UnloadAll();
    }

    // Needs the Gnasher handle that SetUp loaded. The mob is turned by 180 degrees, so it faces
    // back down the z axis towards the hero's end of the room.
    Ref<CombatUnit> SpawnGnasher(Vector3 place) {
        return m_Units->Spawn(*m_Loader->GetUnitHandle("Gnasher"), place, engine::Euler(0, 180, 0), Team::TeamB);
    }
    /// A killing blow from the hero.
    void Slay(CombatUnit& mob) {
        CombatArena::Hit(*m_Hero, mob, CombatArena::MakeHit("Slay", {CombatArena::MakeEffect("Slay", -10000)}));
    }
    // Reads the fill that the image draws, not the meter, so that a bar which stops following the
    // meter is noticed.
    float Fill() const {
        return m_Bar->GetTransform()->Find("Root/Fill")->GetSceneObject()->GetComponent<engine::Image>()->FillAmount();
    }

    test::TestRoom m_Room;
    Ref<CombatUnitManager> m_Units;
    Ref<UnitLoader> m_Loader;
    Ref<BundleUnitHandle> m_HeroHandle;
    Ref<CombatUnit> m_Hero;
    Ref<PlayerUltimateBehaviour> m_Ultimate;
    Ref<UltimateBarUIObject> m_Bar;
    // Raised by the UltimateUsed message, so a tap that fired the ultimate twice would show as 2.
    int m_Used = 0;
};

TEST_F(StarterUltimateTest, KillsFillTheHerosBarAndADoubleTapCallsDownTheStormOnTheMobsAroundHer) {
    ASSERT_TRUE(m_Ultimate) << "the starter relic gives the hero her ultimate";
    ASSERT_TRUE(m_Bar) << "her bar has the meter's slot";
    ASSERT_TRUE(m_Bar->GetSceneObject()->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(Fill(), 0);

    // Each Gnasher is killed as soon as it is spawned, so no live mob is left from this round when
    // the ultimate is fired later.
    for (const float x : {-3.0f, -1.0f, 1.0f, 3.0f}) Slay(*SpawnGnasher({x, 0, 4}));
    StepFor(0.5f);
    EXPECT_FLOAT_EQ(m_Ultimate->Meter(), 80) << "four Gnashers of 20 points each";
    // The image's fill runs from 0 to 1: 80 points show as 0.8, so a full meter is 100. The
    // ultimate is already available at 80.
    EXPECT_FLOAT_EQ(Fill(), 0.8f);
    EXPECT_TRUE(m_Ultimate->IsUltimateAvailable());

    // The hero spawned at (0, 0, -3). This mob is 2 to the side and 2 ahead, about 2.8 away; the
    // next is 4 to the side and 11 ahead, about 11.7 away.
    const Ref<CombatUnit> near = SpawnGnasher({-2, 0, -1});
    const Ref<CombatUnit> far = SpawnGnasher({4, 0, 8});
    StepFor(0.6f);
    test::SaveScreenshot("ultimate-ready");

    // Two taps through the screen's touches, near each other in place and time.
    const Vector2 middle = engine::Screen::Size() * 0.5f;
    // The taps are four frames and about 3.6 pixels apart, since the offset is (3, 2). Both
    // distances must stay within the double tap's limits, or nothing fires.
    engine::Input::InjectTap(middle);
    Step(4);
    engine::Input::InjectTap(middle + Vector2{3, 2});
    Step(2);
    EXPECT_EQ(m_Used, 1) << "the double tap fired it";
    EXPECT_FLOAT_EQ(m_Ultimate->Meter(), 0);
    EXPECT_TRUE(m_Ultimate->IsUltimateActive()) << "her ultimate node plays";
    StepFor(0.45f);
    test::SaveScreenshot("ultimate-storm");
    // Only the Root child is switched off, so the bar's own object can still be searched from and
    // can show it again afterwards.
    EXPECT_FALSE(m_Bar->GetTransform()->Find("Root")->GetSceneObject()->ActiveSelf()) << "hidden while it plays";
    StepFor(0.8f);
    // About 1.25 seconds after the tap the ultimate has ended, which also brings the bar's Root
    // back.
    EXPECT_FALSE(m_Ultimate->IsUltimateActive());
    EXPECT_TRUE(m_Bar->GetTransform()->Find("Root")->GetSceneObject()->ActiveSelf());
    EXPECT_LT(near->GetHealth()->GetCurrentHealth(), near->GetHealth()->GetMaxHealth())
        << "the storm struck beside her";
    EXPECT_EQ(far->GetHealth()->GetCurrentHealth(), far->GetHealth()->GetMaxHealth()) << "and not beyond its reach";
    EXPECT_EQ(Director::Get<AccountBattle>()->Result()->UltimateUsedCount, 1);
}

} // namespace
