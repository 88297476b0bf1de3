#include "combat/act/unit_params.h"
#include "combat/enemies/movement_state_behaviour.h"
#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/shooting/shoot_target.h"
#include "combat/projectiles/shooting/shoot_tracks.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/so_hit.h"
#include "combat/units/loading/unit_loader.h"
#include "combat/units/locators/locators.h"
#include "combat/units/unit_data.h"
#include "content/bundles/content_abm.h"
#include "core/services/director.h"
#include "engine/gfx/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "run/bundle_unit_handle.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/engine_test.h"
#include "support/pixels.h"
#include "support/tables.h"
#include "support/test_room.h"

using engine::SceneObject;

namespace {

/// The starter hero and a Spitter in a starter room, with the starter content's shots.
class StarterShotsTest : public EngineTest {
protected:
    StarterShotsTest() {
        test::LoadStarterTables();
        test::StartContent();
        m_Units = SceneObject::Create("Units")->AddComponent<CombatUnitManager>();
        const Ref<SceneObject> camera = SceneObject::Create("Camera");
        camera->SetTag("MainCamera");
        camera->GetTransform()->SetPosition({1, 12, -4});
        camera->GetTransform()->LookAt({1, 0.9f, 4});
        camera->AddComponent<engine::Camera>();
        SceneObject::Create("Sun")->GetTransform()->SetEulerAngles({50, -30, 0});
    }
    ~StarterShotsTest() override {
        for (const Ref<CombatUnit>& unit : std::vector(m_Units->GetUnitList())) unit->DestroyImmediate();
        for (const Ref<BundleUnitHandle>& handle : m_Handles) handle->Unload();
        if (const Ref<UnitLoader> loader = Director::Get<UnitLoader>()) loader->UnloadAll();
    }

    /// Without a chapter a flight keeps the square of 100 from the origin, so the units stand at positive x and z.
    void SetUpRoom(float health = 200, float damage = 10) {
        ASSERT_TRUE(m_Room.Build(test::TestRoom::Layout("RoomLayout_11x21")));
        const StatData::CoreStatPair core[] = {{CoreUnitStat::HP, TunableValue(health)},
                                               {CoreUnitStat::Damage, TunableValue(damage)}};
        const Ref<BundleUnitHandle> hero =
            ContentABM::LoadUnitAsync(ToonDB::Get("Vessa"), AppliedStats::Create("Vessa", core, {}));
        ASSERT_TRUE(StepUntil([&] { return hero->IsDone(); }));
        m_Handles.push_back(hero);
        const Ref<UnitLoader> loader = Director::GetOrCreate<UnitLoader>();
        loader->StartLoadingUnits({"Spitter"});
        ASSERT_TRUE(StepUntil([&] { return loader->IsSetupComplete(); }));
        m_Spitter = m_Units->Spawn(*loader->GetUnitHandle("Spitter"), {1, 0, 7}, engine::Euler(0, 180, 0), Team::TeamB);
        m_Hero = m_Units->Spawn(*hero, {1, 0, 1}, engine::Euler(0, 0, 0), Team::TeamA);
        ASSERT_TRUE(m_Hero && m_Spitter);
        // What the spawn tracks do: both stand on the ground, with their hit boxes on their teams' layers.
        for (const Ref<CombatUnit>& unit : {m_Hero, m_Spitter})
            if (unit->MoveState())
                unit->MoveState()->ChangeMovementState(MovementStateBehaviour::MovementStates::Grounded);
    }

    test::TestRoom m_Room;
    Ref<CombatUnitManager> m_Units;
    std::vector<Ref<BundleUnitHandle>> m_Handles;
    Ref<CombatUnit> m_Hero;
    Ref<CombatUnit> m_Spitter;
};

TEST_F(StarterShotsTest, TheHeroStandingStillShootsHerTargetWithHerStraightShot) {
    SetUpRoom();
    const float full = m_Spitter->GetHealth()->GetCurrentHealth();
    ASSERT_TRUE(StepUntil([&] { return m_Hero->GetTarget() == m_Spitter; }, 2)) << "her targeting picks the Spitter";
    ASSERT_TRUE(StepUntil([&] { return m_Spitter->GetHealth()->GetCurrentHealth() < full; }, 2));
    EXPECT_FLOAT_EQ(m_Spitter->GetHealth()->GetCurrentHealth(), full - 10) << "one shot, her damage";
    // Her next bolt is on its way.
    StepFor(0.45f);
    test::SaveScreenshot("starter-hero-shoots");
    // She keeps shooting, one shot every 0.6 seconds, until the Spitter dies.
    ASSERT_TRUE(StepUntil([&] { return m_Spitter->GetHealth()->IsDead(); }, 5));
}

TEST_F(StarterShotsTest, TheSpittersShotFromItsTrackHitsTheHero) {
    SetUpRoom();
    const auto track = New<ShootAtTrack>();
    track->SetProjectile(test::LoadStarterAsset<SceneObject>("Prj_SpitterShot")->GetComponent<Projectile2>());
    track->SetHit(test::LoadStarterAsset<SOHit>("Hit_SpitterShot"));
    track->SetTargeting({test::LoadStarterAsset<SOShootTarget>("ShootTarget_AtTarget")});
    track->SetLocator(test::LoadStarterAsset<BaseLocator>("Loc_UnitCenter"));
    const auto params = New<UnitParams>(m_Spitter->GetSceneObject(), m_Spitter, m_Hero);
    ASSERT_TRUE(track->Initialize(nullptr, nullptr, params));
    // The Spitter faces away a little; its aiming rule turns the shot onto the hero.
    m_Spitter->GetTransform()->SetRotation(engine::Euler(0, 150, 0));
    ActTrackPlay play;
    track->StateEnter(play, 1, params);
    ASSERT_TRUE(StepUntil([&] { return m_Hero->GetHealth()->GetCurrentHealth() < 200; }, 2));
    EXPECT_FLOAT_EQ(m_Hero->GetHealth()->GetCurrentHealth(), 200 - 6) << "the Spitter's damage row";
}

TEST_F(StarterShotsTest, AShootTrackWithoutItsProjectileOrHitLeavesItsTree) {
    SetUpRoom();
    const auto track = New<ShootAtTrack>();
    track->SetHit(test::LoadStarterAsset<SOHit>("Hit_SpitterShot"));
    EXPECT_FALSE(track->Initialize(nullptr, nullptr, New<UnitParams>(m_Spitter->GetSceneObject(), m_Spitter, m_Hero)));
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("has no projectile")));
}

} // namespace
