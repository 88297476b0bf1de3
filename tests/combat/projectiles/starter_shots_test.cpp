#include "combat/abilities/ability_collection_behaviour.h"
#include "combat/abilities/ability_data.h"
#include "combat/abilities/ability_manager.h"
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
        Director::Destroy<Services::AbilityLoader>();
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

    /// Spitters at these places besides the first, which stands where `SetUpRoom` puts it.
    std::vector<Ref<CombatUnit>> SpawnSpitters(std::initializer_list<Vector3> places) {
        std::vector<Ref<CombatUnit>> spitters;
        for (const Vector3& place : places) {
            spitters.push_back(m_Units->Spawn(*Director::Get<UnitLoader>()->GetUnitHandle("Spitter"), place,
                                              engine::Euler(0, 180, 0), Team::TeamB));
            spitters.back()->MoveState()->ChangeMovementState(MovementStateBehaviour::MovementStates::Grounded);
        }
        return spitters;
    }
    /// The loader that battles have, done with its preload.
    void LoadAbilities() {
        const Ref<Services::AbilityLoader> loader = Director::GetOrCreate<Services::AbilityLoader>();
        ASSERT_TRUE(StepUntil([&] { return loader->IsLoadingDone(); }));
    }
    /// What a pick of the level-up menu gives her.
    void Take(const std::string& abilityID) {
        m_Hero->GetSceneObject()->GetComponent<AbilityCollectionBehaviour>()->AddAbilityAndStats(
            AbilityDB::Get(abilityID), false);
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

struct ShotCardCase {
    std::string Ability;
    float Target, Behind, Beside;
};

class StarterShotCardsTest : public StarterShotsTest, public testing::WithParamInterface<ShotCardCase> {};

// Her shot cards, each taken alone, against a Spitter ahead of her, one behind it and one off to its side: what her
// first volley does to each, her damage being 10.
TEST_P(StarterShotCardsTest, EachShotCardChangesWhatHerFirstVolleyReaches) {
    const ShotCardCase& c = GetParam();
    LoadAbilities();
    SetUpRoom();
    const std::vector<Ref<CombatUnit>> others = SpawnSpitters({{1, 0, 9.5f}, {4, 0, 7}});
    if (!c.Ability.empty()) Take(c.Ability);
    std::vector<float> full;
    for (const Ref<CombatUnit>& unit : {m_Spitter, others[0], others[1]})
        full.push_back(unit->GetHealth()->GetCurrentHealth());
    ASSERT_TRUE(StepUntil([&] { return m_Spitter->GetHealth()->GetCurrentHealth() < full[0]; }, 2));
    // Long enough for the copies to land, short of her next volley 0.6 s after the first.
    StepFor(0.35f);
    EXPECT_NEAR(full[0] - m_Spitter->GetHealth()->GetCurrentHealth(), c.Target, 0.05f);
    EXPECT_NEAR(full[1] - others[0]->GetHealth()->GetCurrentHealth(), c.Behind, 0.05f);
    EXPECT_NEAR(full[2] - others[1]->GetHealth()->GetCurrentHealth(), c.Beside, 0.05f);
}

// A ricochet jumps to the nearest other (the one behind), a third weaker, and from it once more, weaker again; two
// bolts abreast are half a unit apart, so the slim Spitter takes one and the other flies on to the one behind it.
INSTANTIATE_TEST_SUITE_P(Cards, StarterShotCardsTest,
                         testing::Values(ShotCardCase{"", 10, 0, 0}, ShotCardCase{"RicochetBolts", 10, 6.7f, 4.489f},
                                         ShotCardCase{"FrontShot", 10, 10, 0}),
                         [](const testing::TestParamInfo<ShotCardCase>& info) {
                             return info.param.Ability.empty() ? std::string("PlainBolt") : info.param.Ability;
                         });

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
