/*
 * Plays whole fights between starter mobs and a hero who gets no orders, and checks what comes
 * out: who hit her, where the mobs went, how they turned and whom they target. The fixture loads
 * the tables, content, room and mob bundles once, and the tests then spawn units and step the
 * engine until a condition holds or a limit runs out. Hits reach the tests through a `UnitHit`
 * handler that appends the giver's ID to `m_HeroHitBy`, so the list is in the order in which the
 * hits came.
 */
#include "combat/act/anim_tree_behaviour.h"
#include "combat/enemies/ai_tree_behaviour.h"
#include "combat/enemies/movement/enemy_move_behaviour.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/loading/unit_loader.h"
#include "combat/units/unit_data.h"
#include "content/bundles/content_abm.h"
#include "core/services/director.h"
#include "core/util/vector_util.h"
#include "engine/gfx/camera.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "run/battle_message.h"
#include "run/bundle_unit_handle.h"
#include "support/content_delivery.h"
#include "support/engine_test.h"
#include "support/pixels.h"
#include "support/stage.h"
#include "support/tables.h"
#include "support/test_room.h"

using engine::SceneObject;

namespace {

/// The starter mobs fighting a hero who stands still, in a room of the starter content.
class MobFightTest : public EngineTest {
protected:
    // Loading the mobs here lets SpawnMob take a finished handle without waiting. The fatal ASSERT
    // macros cannot be used in a constructor, so a room or load that fails is recorded by EXPECT
    // and the test body still runs.
    MobFightTest() {
        test::LoadStarterTables();
        test::StartContent();
        m_Units = SceneObject::Create("Units")->AddComponent<CombatUnitManager>();
        test::BuildStage({0, 14, -12}, {0, 0, 0});
        EXPECT_TRUE(m_Room.Build(test::TestRoom::Layout("RoomLayout_11x21")));
        m_Loader = Director::GetOrCreate<UnitLoader>();
        m_Loader->StartLoadingUnits({"Gnasher", "Spitter"});
        EXPECT_TRUE(StepUntil([&] { return m_Loader->IsSetupComplete(); }));
        // Each test has a process of its own, so the handler need not be taken back.
        BattleMessage::RegisterAction(BattleMessage::Type::UnitHit, [this](HitInstance& hit) {
            // Hits on mobs and hits without a giver are left out, so GetID can be called on the
            // giver and the counts concern the hero alone.
            if (hit.Taker() && hit.Taker()->GetTeam() == Team::TeamA && hit.Giver()) {
                m_HeroHitBy.push_back(hit.Giver()->GetID());
            }
        });
    }

    // The loop walks a copy of the list, so a unit that leaves the manager as it is destroyed
    // cannot upset the iteration. The units go before the loader lets their bundles go.
    ~MobFightTest() override {
        for (const Ref<CombatUnit>& unit : std::vector(m_Units->GetUnitList())) unit->DestroyImmediate();
        m_Loader->UnloadAll();
    }

    // Gives null when the bundle is not loaded in time, so callers assert on the result before
    // they use it. The handle is kept in m_Handles for the life of the fixture, not just for the
    // spawn.
    Ref<CombatUnit> SpawnHero(Vector3 position) {
        const StatData::CoreStatPair core[] = {{CoreUnitStat::HP, TunableValue(500)}};
        const Ref<BundleUnitHandle> handle =
            ContentABM::LoadUnitAsync(ToonDB::Get("Vessa"), AppliedStats::Create("Vessa", core, {}));
        if (!StepUntil([&] { return handle->IsDone(); })) return nullptr;
        m_Handles.push_back(handle);
        const Ref<CombatUnit> hero = m_Units->Spawn(*handle, position, engine::Euler(0, 0, 0), Team::TeamA);
        return hero;
    }

    // The id must be one that the constructor loaded, since its handle is dereferenced at once.
    // The yaw of 180 faces the mob down -z.
    Ref<CombatUnit> SpawnMob(const std::string& id, Vector3 position) {
        return m_Units->Spawn(*m_Loader->GetUnitHandle(id), position, engine::Euler(0, 180, 0), Team::TeamB);
    }

    test::TestRoom m_Room;
    Ref<CombatUnitManager> m_Units;
    Ref<UnitLoader> m_Loader;
    std::vector<Ref<BundleUnitHandle>> m_Handles;
    /// Who gave each hit that the hero took.
    std::vector<int> m_HeroHitBy;
};

TEST_F(MobFightTest, AGnasherRunsToAStillHeroAndBitesHer) {
    const Ref<CombatUnit> hero = SpawnHero({0, 0, -6});
    const Ref<CombatUnit> gnasher = SpawnMob("Gnasher", {1, 0, 5});
    ASSERT_TRUE(hero && gnasher);
    ASSERT_TRUE(Is<EnemyMoveBehaviour>(gnasher->GetMovement()));
    // The Gnasher starts 11 units away in z and 1 in x, so the limit of 10 covers the run as well
    // as the bite.
    ASSERT_TRUE(StepUntil([&] { return !m_HeroHitBy.empty(); }, 10)) << "the Gnasher never bit";
    // The first entry is checked because the list goes on growing with later bites.
    EXPECT_EQ(m_HeroHitBy.front(), gnasher->GetID());
    EXPECT_LT(Core::Util::DistanceXZ(gnasher->GetPosition(), hero->GetPosition()), 2.0f) << "it bites from beside her";
    EXPECT_LT(Core::Util::DistanceXZ(hero->GetPosition(), {0, 0, -6}), 0.1f) << "she has stood still";
    EXPECT_LT(hero->GetHealth()->GetCurrentHealth(), hero->GetHealth()->GetMaxHealth()) << "the bite hurts";
    test::SaveScreenshot("gnasher-bites");
    // She stays inside its jaws, and each bite lands again: the jaws keep a unit out only for their cooldown.
    EXPECT_TRUE(StepUntil([&] { return std::ranges::count(m_HeroHitBy, gnasher->GetID()) >= 3; }, 6))
        << "bites: " << std::ranges::count(m_HeroHitBy, gnasher->GetID());
}

TEST_F(MobFightTest, TwoGnashersOnOneTokenBiteInTurn) {
    const Ref<CombatUnit> hero = SpawnHero({0, 0, -4});
    const Ref<CombatUnit> left = SpawnMob("Gnasher", {-2, 0, 1});
    const Ref<CombatUnit> right = SpawnMob("Gnasher", {2, 0, 1});
    ASSERT_TRUE(hero && left && right);
    // Each bite holds the token for the length of its node, so the two never bite at once.
    int together = 0;
    // True while the mob's behaviour tree is playing its node named "Bite", which lasts longer
    // than the moment of the hit.
    const auto biting = [](const Ref<CombatUnit>& mob) {
        return mob->GetSharedComponent<AITreeBehaviour>()->IsPlaying("Bite");
    };
    ASSERT_TRUE(StepUntil(
        [&] {
            // The product is 1 just when both are biting. It is added before the end condition is
            // tested, so the last step is counted too.
            together += biting(left) && biting(right);
            // Both must have landed a hit before the wait ends; otherwise a mob that never
            // attacked would leave the overlap at 0 and prove nothing.
            return std::ranges::count(m_HeroHitBy, left->GetID()) > 0 &&
                   std::ranges::count(m_HeroHitBy, right->GetID()) > 0;
        },
        15))
        << "both should have bitten";
    EXPECT_EQ(together, 0);
}

TEST_F(MobFightTest, ASpitterFindsAClearLinePastAnotherMobAndSpitsAtTheHero) {
    // Without a run a shot flies only over positive x and z.
    const Ref<CombatUnit> hero = SpawnHero({3, 0, 1});
    // A Gnasher that stands still, between the two.
    const Ref<CombatUnit> blocker = SpawnMob("Gnasher", {3, 0, 5});
    blocker->GetSharedComponent<AITreeBehaviour>()->GetTreeActiveHandle("test");
    const Ref<CombatUnit> spitter = SpawnMob("Spitter", {3, 0, 8});
    ASSERT_TRUE(hero && blocker && spitter);
    ASSERT_TRUE(StepUntil([&] { return std::ranges::count(m_HeroHitBy, spitter->GetID()) > 0; }, 15))
        << "the Spitter never hit her";
    // With no hit from the blocker, the health she has lost below cannot be put down to it.
    EXPECT_EQ(std::ranges::count(m_HeroHitBy, blocker->GetID()), 0);
    // All three units start at x = 3 with the Gnasher in the middle, so the straight line is
    // blocked and the Spitter has to leave that x by more than 0.5.
    EXPECT_GT(std::abs(spitter->GetPosition().x - 3), 0.5f) << "it stepped aside of the Gnasher's line";
    EXPECT_LT(hero->GetHealth()->GetCurrentHealth(), hero->GetHealth()->GetMaxHealth());
    test::SaveScreenshot("spitter-spits");
}

TEST_F(MobFightTest, AGnasherWithTheHeroBehindItTurnsAboutInHalfASecondAsItSetsOff) {
    // It comes in facing -z; she stands behind it.
    const Ref<CombatUnit> hero = SpawnHero({0, 0, 7});
    const Ref<CombatUnit> gnasher = SpawnMob("Gnasher", {0, 0, 0});
    ASSERT_TRUE(hero && gnasher);
    const Ref<engine::NavMeshAgent> agent = gnasher->GetMovement()->Agent();
    ASSERT_TRUE(agent);
    EXPECT_EQ(agent->Acceleration, 1000);
    // At 360 degrees a second, the 180 degrees from -z to +z take half a second.
    EXPECT_EQ(agent->AngularSpeed, 360);

    const auto facing = [&] { return gnasher->GetTransform()->Rotation(); };
    const Quaternion towardHero = engine::LookRotation({0, 0, 1});
    Quaternion last = facing();
    float mostInAFrame = 0;
    int movingFrames = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Compares the facing with that of the previous check, so a mob that snapped round
            // would show up as one large angle.
            mostInAFrame = std::max(mostInAFrame, engine::Angle(last, facing()));
            last = facing();
            if (gnasher->IsMoving()) ++movingFrames;
            return engine::Angle(facing(), towardHero) < 5;
        },
        5))
        << "it never turned to her";
    // The turn rate times the frame length bounds one frame's turn; at 30 frames a second it would
    // be 12 degrees. The extra 0.01 allows for rounding.
    EXPECT_LE(mostInAFrame, 360 * FrameSeconds + 0.01f);
    // The wait ends within 5 degrees of the hero, after about 175 / 360 = 0.49 seconds, so 0.45
    // leaves some slack. Counting just the frames in which it moves shows that it turns while
    // under way.
    EXPECT_GE(movingFrames * FrameSeconds, 0.45f) << "a turn about takes half a second";
}

TEST_F(MobFightTest, TheRegistrysPassGivesAMobItsTargetAndTakesItAwayWhenItDies) {
    const Ref<CombatUnit> hero = SpawnHero({0, 0, -6});
    const Ref<CombatUnit> gnasher = SpawnMob("Gnasher", {1, 0, 5});
    const Ref<CombatUnit> spitter = SpawnMob("Spitter", {-2, 0, 5});
    ASSERT_TRUE(hero && gnasher && spitter);
    ASSERT_TRUE(StepUntil([&] { return gnasher->GetTarget() == hero && spitter->GetTarget() == hero; }, 3));
    // A unit that joins during the fight fills the slot that one which left emptied, and is updated as itself.
    const int spitterID = spitter->GetID();
    spitter->DestroyImmediate();
    const Ref<CombatUnit> second = SpawnMob("Gnasher", {2, 0, 4});
    ASSERT_TRUE(second);
    EXPECT_FALSE(m_Units->GetUnit(spitterID, true));
    ASSERT_TRUE(StepUntil([&] { return second->GetTarget() == hero; }, 3));
    float change = 0;
    // The loss is far larger than the mob's health, and the assert after it confirms the death
    // before targets are looked at.
    gnasher->GetHealth()->HealthChanged(-1.0e6f, true, change, nullptr);
    ASSERT_TRUE(gnasher->GetHealth()->IsDead());
    // One step lets the manager's pass run after the death; the target is checked after that pass,
    // not straight after the blow.
    Step();
    EXPECT_FALSE(gnasher->GetTarget()) << "a dead mob targets nobody";
    EXPECT_EQ(second->GetTarget(), hero) << "the living keep theirs";
}

} // namespace
