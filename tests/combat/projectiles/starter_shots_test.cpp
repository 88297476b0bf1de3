#include "combat/abilities/ability_collection_behaviour.h"
#include "combat/abilities/ability_data.h"
#include "combat/abilities/ability_manager.h"
#include "combat/abilities/upgrades/so_ability_upgrade.h"
#include "combat/act/anim_tree_behaviour.h"
#include "combat/act/unit_params.h"
#include "combat/enemies/ai_tree_behaviour.h"
#include "combat/enemies/movement_state_behaviour.h"
#include "combat/enemies/targeting_behaviour.h"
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
#include "fx/animation/animation_behaviour2.h"
#include "run/bundle_unit_handle.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/engine_test.h"
#include "support/pixels.h"
#include "support/stage.h"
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
        test::BuildStage({1, 12, -4}, {1, 0.9f, 4});
    }
    ~StarterShotsTest() override {
        Director::Destroy<Services::AbilityLoader>();
        // A mob that died in the test may be gone already.
        for (const Ref<CombatUnit>& unit : std::vector(m_Units->GetUnitList()))
            if (unit) unit->DestroyImmediate();
        for (const Ref<BundleUnitHandle>& handle : m_Handles) handle->Unload();
        if (const Ref<UnitLoader> loader = Director::Get<UnitLoader>()) loader->UnloadAll();
    }

    /// Without a chapter a flight keeps the square of 100 from the origin, so the units stand at positive x and z.
    void SetUpRoom(float health = 200, float damage = 10, Vector3 heroAt = {1, 0, 1}, Vector3 spitterAt = {1, 0, 7}) {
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
        m_Spitter = m_Units->Spawn(*loader->GetUnitHandle("Spitter"), spitterAt, engine::Euler(0, 180, 0), Team::TeamB);
        m_Hero = m_Units->Spawn(*hero, heroAt, engine::Euler(0, 0, 0), Team::TeamA);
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
    /// Keeps a mob where it stands and from shooting: a Spitter steps aside when another stands in its line of fire.
    static void Hold(const Ref<CombatUnit>& mob) { mob->GetSharedComponent<AITreeBehaviour>()->SetEnabled(false); }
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
    /// What her gear gives her: an upgrade asset without a card.
    void Equip(const std::string& upgrade) {
        m_Hero->GetSceneObject()->GetComponent<AbilityCollectionBehaviour>()->AddUpgrade(
            test::LoadStarterAsset<SOAbilityUpgrade>(upgrade), upgrade, false);
    }
    /// A card by its ID, or an upgrade asset by its name (`Upg_…`).
    void Give(const std::string& ability) {
        if (ability.starts_with("Upg_")) {
            Equip(ability);
        } else if (!ability.empty()) {
            Take(ability);
        }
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

/// A mob that stands still at a place, and what her first volley does to it.
struct StandingMob {
    Vector3 At;
    float Damage;
};

struct ShotCardCase {
    std::string Name;
    /// A card's ID, an upgrade asset's name, or none.
    std::string Ability;
    Vector3 Hero;
    /// The first is her target; the rest come once she has taken aim, which she keeps while she stands.
    std::vector<StandingMob> Mobs;
    float Damage = 10;
};

class StarterShotCardsTest : public StarterShotsTest, public testing::WithParamInterface<ShotCardCase> {};

// Her shot cards (and her blaster's burst), each taken alone, against Spitters that stand still around her: what her
// first volley does to each, her damage being 10 unless the case says otherwise.
// The Spitters have 35 health, and do not shoot.
TEST_P(StarterShotCardsTest, EachShotCardChangesWhatHerFirstVolleyReaches) {
    const ShotCardCase& c = GetParam();
    LoadAbilities();
    SetUpRoom(200, c.Damage, c.Hero, c.Mobs.front().At);
    Hold(m_Spitter);
    Give(c.Ability);
    ASSERT_TRUE(StepUntil([&] { return m_Hero->GetTarget() == m_Spitter; }, 1));
    std::vector<Ref<CombatUnit>> mobs{m_Spitter};
    for (size_t i = 1; i < c.Mobs.size(); ++i) mobs.push_back(SpawnSpitters({c.Mobs[i].At}).front());
    std::vector<float> full;
    for (const Ref<CombatUnit>& mob : mobs) {
        Hold(mob);
        full.push_back(mob->GetHealth()->GetCurrentHealth());
    }
    ASSERT_TRUE(StepUntil([&] { return m_Spitter->GetHealth()->GetCurrentHealth() < full[0]; }, 2));
    // Long enough for the copies to land, short of her next volley 0.6 s after the first.
    StepFor(0.35f);
    test::SaveScreenshot(Concat("shot-card-", c.Name));
    for (size_t i = 0; i < mobs.size(); ++i) {
        EXPECT_NEAR(full[i] - mobs[i]->GetHealth()->GetCurrentHealth(), c.Mobs[i].Damage, 0.05f)
            << "the Spitter at " << c.Mobs[i].At.x << ", " << c.Mobs[i].At.z;
    }
}

namespace {
// Her target 6 ahead of her, one behind it and one off to its side.
ShotCardCase InLine(std::string name, std::string ability, float target, float behind, float beside) {
    return {name, ability, {1, 0, 1}, {{{1, 0, 7}, target}, {{1, 0, 9.5f}, behind}, {{4, 0, 7}, beside}}};
}
// Her target ahead of her, and one behind her, one to her right and one forty-five degrees off to her right.
ShotCardCase Around(std::string name, std::string ability, float target, float rear, float side, float diagonal) {
    return {name,
            ability,
            {2.5f, 0, 4},
            {{{2.5f, 0, 6.3f}, target}, {{2.5f, 0, 1}, rear}, {{5, 0, 4}, side}, {{4.6f, 0, 6.1f}, diagonal}}};
}
} // namespace

// Two bolts abreast are half a unit apart, so both strike a Spitter that faces them. A ricochet jumps to the nearest
// other (the one behind), a third weaker, and from it once more, weaker again. A pierce goes on through the target,
// a quarter weaker, into the one behind it.
INSTANTIATE_TEST_SUITE_P(
    Cards, StarterShotCardsTest,
    testing::Values(
        InLine("PlainBolt", "", 10, 0, 0), InLine("RicochetBolts", "RicochetBolts", 10, 6.7f, 4.489f),
        InLine("FrontShot", "FrontShot", 20, 0, 0), InLine("PiercingBolts", "PiercingBolts", 10, 7.5f, 0),
        Around("Around", "", 10, 0, 0, 0), Around("RearShot", "RearShot", 10, 10, 0, 0),
        Around("SideShots", "SideShots", 10, 0, 10, 0), Around("DiagonalShots", "DiagonalShots", 10, 0, 0, 10),
        InLine("BlasterBurst", "Upg_BlasterBurst", 14, 0, 0),
        ShotCardCase{"BlasterSplash", "Upg_BlasterBurst", {1, 0, 1}, {{{1, 0, 7}, 14}, {{2, 0, 7.3f}, 4}}},
        InLine("BoomerangBolts", "BoomerangBolts", 10, 0, 0),
        ShotCardCase{"ShardBurst", "ShardBurst", {1, 0, 1}, {{{1, 0, 7}, 10}, {{1.9f, 0, 4.4f}, 10}, {{4, 0, 7}, 0}}},
        ShotCardCase{"DeathNova", "DeathNova", {1, 0, 1}, {{{1, 0, 7}, 35}, {{1, 0, 9.5f}, 35}, {{4, 0, 7}, 0}}, 40}),
    [](const testing::TestParamInfo<ShotCardCase>& info) { return info.param.Name; });

// Her bolt is on its way when her target steps a unit and a half aside: a straight bolt flies past it, and one that
// seeks turns after it.
class StarterSeekingTest : public StarterShotsTest, public testing::WithParamInterface<bool> {};

TEST_P(StarterSeekingTest, OnlySeekingBoltsTurnAfterATargetThatStepsAside) {
    const bool seeking = GetParam();
    LoadAbilities();
    SetUpRoom();
    Hold(m_Spitter);
    if (seeking) Take("SeekingBolts");
    ASSERT_TRUE(StepUntil([&] { return m_Hero->GetTarget() == m_Spitter; }, 1));
    // She fires 0.1 s into her shot; the bolt needs a third of a second for the six units.
    StepFor(0.15f);
    m_Spitter->GetTransform()->SetPosition({2.5f, 0, 7});
    const float full = m_Spitter->GetHealth()->GetCurrentHealth();
    StepFor(0.4f);
    EXPECT_FLOAT_EQ(full - m_Spitter->GetHealth()->GetCurrentHealth(), seeking ? 10 : 0);
}

INSTANTIATE_TEST_SUITE_P(Bolts, StarterSeekingTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Seeking" : "Straight"; });

struct StatusCardCase {
    std::string Ability;
    /// What her one bolt has done to the Spitter two seconds after it struck: its damage, and how far it was pushed.
    float MinDamage, MaxDamage, MinPush;
};

class StarterStatusCardsTest : public StarterShotsTest, public testing::WithParamInterface<StatusCardCase> {};

// Her status cards, each taken alone: what one bolt of hers (damage 10) does to a Spitter that stands still, once she
// has stopped shooting. Burns and poison go on hurting it after the bolt; a heavy shot pushes it back.
TEST_P(StarterStatusCardsTest, OneBoltMarksTheMobItStrikes) {
    const StatusCardCase& c = GetParam();
    LoadAbilities();
    SetUpRoom();
    Hold(m_Spitter);
    Take(c.Ability);
    const float full = m_Spitter->GetHealth()->GetCurrentHealth();
    const Vector3 at = m_Spitter->GetPosition();
    ASSERT_TRUE(StepUntil([&] { return m_Spitter->GetHealth()->GetCurrentHealth() < full; }, 2));
    m_Hero->GetSharedComponent<AnimTreeBehaviour>()->SetEnabled(false);
    StepFor(0.3f);
    test::SaveScreenshot(Concat("status-card-", c.Ability));
    StepFor(1.7f);
    const float damage = full - m_Spitter->GetHealth()->GetCurrentHealth();
    EXPECT_GE(damage, c.MinDamage);
    EXPECT_LE(damage, c.MaxDamage);
    EXPECT_GE(m_Spitter->GetPosition().z - at.z, c.MinPush);
}

INSTANTIATE_TEST_SUITE_P(Cards, StarterStatusCardsTest,
                         testing::Values(StatusCardCase{"EmberShot", 11, 34, 0}, StatusCardCase{"VenomShot", 11, 34, 0},
                                         StatusCardCase{"HeavyShot", 10, 10, 0.3f}),
                         [](const testing::TestParamInfo<StatusCardCase>& info) { return info.param.Ability; });

// Each Quick Hands adds 15% attack speed: her shooting node, and so her shots, and her clips play that much faster.
TEST_F(StarterShotsTest, AttackSpeedQuickensHerShotsAndHerClips) {
    LoadAbilities();
    SetUpRoom(200, 1);
    Hold(m_Spitter);
    const Ref<AnimationBehaviour2> clips = m_Hero->GetSharedComponent<AnimationBehaviour2>();
    ASSERT_TRUE(clips);
    const auto shotsIn = [&](float seconds) {
        const float full = m_Spitter->GetHealth()->GetCurrentHealth();
        StepFor(seconds);
        return full - m_Spitter->GetHealth()->GetCurrentHealth();
    };
    ASSERT_TRUE(StepUntil([&] { return m_Spitter->GetHealth()->GetCurrentHealth() < 35; }, 2));
    EXPECT_FLOAT_EQ(shotsIn(3), 5) << "one shot every 0.6 s";
    for (int i = 0; i < 3; ++i) Take("QuickHands");
    EXPECT_NEAR(m_Hero->Stats()->ActSpeed(), 1.45f, 0.001f);
    EXPECT_NEAR(clips->GetSpeed(), 1.45f, 0.001f);
    // One every 0.6 / 1.45 = 0.414 s.
    EXPECT_NEAR(shotsIn(3), 7, 1);
    EXPECT_GE(shotsIn(2.9f), 7);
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
