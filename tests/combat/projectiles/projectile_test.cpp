#include <gmock/gmock.h>

#include "combat/enemies/movement_state_behaviour.h"
#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/projectile_shape.h"
#include "combat/projectiles/projectile_triggers.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/so_hit.h"
#include "core/game_util.h"
#include "engine/fx/trail_renderer.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "fx/effects/fx_manager.h"
#include "support/combat_arena.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/pixels.h"
#include "support/projectile_parts.h"

namespace {

using test::CombatArena;

/// The hero's arrow: a straight shot whose collision trigger hits the first enemy or wall that it meets, and ends.
class ProjectileTest : public test::CombatArenaTest {
protected:
    void SetUp() override {
        m_Hero = m_Arena.SpawnHero({1, 0, 2});
        m_Brute = m_Arena.SpawnMob("Brute", {6, 0, 2});
        // What a spawn track does: the mob stands on the ground, and its hit box is on the enemies' layer.
        m_Brute->MoveState()->ChangeMovementState(MovementStateBehaviour::MovementStates::Grounded);
        Step();
    }

    Ref<Projectile2> MakeTemplate(std::string_view fields, std::string_view name = "Arrow") {
        return m_Parts.MakeTemplate(fields, name);
    }
    Ref<Projectile2> Arrow() { return m_Parts.Arrow(); }
    Ref<Projectile2> Shoot(const Ref<Projectile2>& source, Vector3 from, Vector3 forward) {
        return Projectile2::Create(source, ProjectileContext(*m_Hero), nullptr, forward, from, m_Hit, nullptr);
    }
    float BruteHealth() const { return m_Brute->GetHealth()->GetCurrentHealth(); }

    test::ProjectileParts m_Parts;
    Ref<SOHit> m_Hit = CombatArena::MakeHit("Arrow", {CombatArena::MakeEffect("Pierce", -15)});
    Ref<CombatUnit> m_Hero;
    Ref<CombatUnit> m_Brute;
};

TEST_F(ProjectileTest, TheHerosArrowFliesIntoAMobAndHurtsIt) {
    const Ref<Projectile2> arrow = Arrow();
    const Ref<Projectile2> flight = Shoot(arrow, {2, 1, 2}, {1, 0, 0});
    ASSERT_TRUE(flight);
    EXPECT_TRUE(flight->Initialized());
    EXPECT_FALSE(arrow->Initialized()) << "the template is never flown";
    EXPECT_EQ(flight->LayerMask(), GameUtil::LAYER_ENEMY | GameUtil::LAYER_ROOMBOUNDS);
    EXPECT_EQ(flight->Owner(), m_Hero);

    Step(3);
    EXPECT_LT(flight->GetTransform()->Position().x, 5) << "still on its way";
    test::SaveScreenshot("projectile_arrow_flying");
    EXPECT_FLOAT_EQ(BruteHealth(), 40);

    Step(10);
    EXPECT_FLOAT_EQ(BruteHealth(), 25);
    EXPECT_TRUE(flight->IsDestroyed());
    EXPECT_FALSE(flight->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(flight->Stats()) << "the flight's stat copy is released";

    // The next shot of the template reuses the retired clone, with its parts.
    Step();
    const Ref<ProjectileShape> shape = flight->ShapeInstance();
    const Ref<Projectile2> second = Shoot(arrow, {2, 1, 2}, {1, 0, 0});
    EXPECT_EQ(second, flight);
    EXPECT_EQ(second->ShapeInstance(), shape);
    EXPECT_FALSE(second->IsDestroyed());
}

/// The clones of one template read one copy of its triggers' values, the template's as they stand, each beside a
/// trigger of its own; both hit as a clone with its own copy would.
TEST_F(ProjectileTest, TheClonesOfATemplateShareItsTriggersValues) {
    const Ref<Projectile2> arrow = Arrow();
    const Ref<Projectile2> first = Shoot(arrow, {2, 1, 2}, {1, 0, 0});
    const Ref<Projectile2> second = Shoot(arrow, {2, 1, 2.2f}, {1, 0, 0});
    ASSERT_TRUE(first && second);
    ASSERT_NE(first, second);
    ASSERT_EQ(first->GetTriggerCount(), CountOf(arrow->Triggers()));
    const ProjectileTrigger::TriggerForList& mine = first->GetTriggerInstance(0);
    const ProjectileTrigger::TriggerForList& theirs = second->GetTriggerInstance(0);
    EXPECT_EQ(&mine.GetTriggerValues(), &theirs.GetTriggerValues());
    EXPECT_NE(mine.Trigger(), theirs.Trigger());
    EXPECT_NE(mine.Trigger(), arrow->Triggers()[0].Trigger());
    EXPECT_EQ(mine.GetTriggerValues().Values(), arrow->Triggers()[0].GetTriggerValues().Values());
    EXPECT_EQ(CountOf(mine.GetTriggerValues().Warheads()), CountOf(arrow->Triggers()[0].GetTriggerValues().Warheads()));

    ASSERT_TRUE(StepUntil([&] { return first->IsDestroyed() && second->IsDestroyed(); }));
    EXPECT_FLOAT_EQ(BruteHealth(), 10) << "both arrows hit";
}

/// A clone copies its giver's stats into one record from flight to flight, so that a warm fight allocates no stat copy.
/// Each flight's use ends with the flight; a record that somebody disposed during a flight is left to its pool.
TEST_F(ProjectileTest, AShotCopiesEachGiversStatsIntoTheRecordItKeeps) {
    const auto damage = [](const Ref<AppliedStats>& stats) { return stats->GetFloat(CoreUnitStat::Damage); };
    const Ref<Projectile2> arrow = Arrow();
    const Ref<Projectile2> flight = Shoot(arrow, {2, 1, 2}, {0, 0, 1});
    const Ref<AppliedStats> record = flight->Stats();
    ASSERT_TRUE(record);
    EXPECT_FLOAT_EQ(damage(record), damage(m_Hero->Stats()));
    const int32_t firstUse = record->PoolID();
    ASSERT_TRUE(StepUntil([&] { return flight->IsDestroyed(); }));
    EXPECT_NE(record->PoolID(), firstUse) << "handles of the first flight no longer reach it";

    const Ref<Projectile2> second =
        Projectile2::Create(arrow, ProjectileContext(*m_Brute), nullptr, {0, 0, -1}, {6, 1, 4}, m_Hit, nullptr);
    ASSERT_EQ(second, flight);
    EXPECT_EQ(second->Stats(), record);
    EXPECT_FLOAT_EQ(damage(record), damage(m_Brute->Stats())) << "the Brute's stats, not the hero's";
    ASSERT_NE(m_Brute->Stats()->ID(), m_Hero->Stats()->ID());
    EXPECT_EQ(record->ID(), m_Brute->Stats()->ID()) << "and their name";

    second->Context().HitContext.DisposeStats();
    const Ref<AppliedStats> elsewhere = AppliedStats::CreateEmpty();
    ASSERT_TRUE(StepUntil([&] { return second->IsDestroyed(); }));
    const Ref<Projectile2> third = Shoot(arrow, {2, 1, 2}, {0, 0, 1});
    ASSERT_EQ(third, flight);
    EXPECT_NE(third->Stats(), elsewhere) << "the record taken from the pool has another owner";
    EXPECT_FLOAT_EQ(damage(third->Stats()), damage(m_Hero->Stats()));
    EXPECT_EQ(third->Stats()->ID(), m_Hero->Stats()->ID());
    elsewhere->Dispose();
}

/// A trigger that does not wait for the sweep is asked at every update, while the collision trigger beside it waits.
TEST_F(ProjectileTest, ATimedTriggerEndsAFlightThatMeetsNothing) {
    m_Parts.m_Assets["Timer"] = New<TimeTrigger>();
    const Ref<Projectile2> slow = MakeTemplate(R"({
        "Shape": "Trail", "ShapeValues": { "Values": [{ "Name": "Extents", "ValueType": "Vector2", "Vector2": [0.6, 0.1] }] },
        "Motion": "Straight", "MotionValues": { "Values": [{ "Name": "Speed", "Float": 2 }] },
        "Triggers": [
            { "Trigger": "OnContact", "TriggerValues": { "Warheads": [{ "Warhead": "Single" }] } },
            { "Trigger": "Timer", "TriggerValues": { "Values": [{ "Name": "Trigger Time", "Float": 0.3 }],
                                                     "Warheads": [{ "Warhead": "Single" }] } }] })",
                                               "Slow");
    const Ref<Projectile2> flight = Shoot(slow, {2, 1, 2}, {0, 0, 1});
    StepFor(0.2f);
    EXPECT_FALSE(flight->IsDestroyed());
    StepFor(0.2f);
    EXPECT_TRUE(flight->IsDestroyed()) << "its time is up";
    EXPECT_NEAR(flight->GetTransform()->Position().z, 2 + 2 * 0.3f, 0.1f);
    EXPECT_FLOAT_EQ(BruteHealth(), 40);
}

TEST_F(ProjectileTest, AFlightEndsAtTheBoundsOrOnAWall) {
    const Ref<Projectile2> arrow = Arrow();
    // Rooms give no bounds here, so a flight keeps the square from the origin, 100 on a side.
    const Ref<Projectile2> away = Shoot(arrow, {2, 1, 2}, {0, 0, -1});
    const Ref<Projectile2> low = Shoot(arrow, {3, -3, 3}, {0, 0, 1});
    EXPECT_FLOAT_EQ(low->GetTransform()->Position().y, 0.01f) << "a shot starts above the ground";
    Step(8);
    EXPECT_TRUE(away->IsDestroyed());
    EXPECT_GT(away->GetTransform()->Position().z, -0.5f) << "it ended as it left the square";
    Step(20);
    ASSERT_TRUE(low->IsDestroyed());
    // The wall's face is at z = 8; the arrow's front end (half its length and its radius ahead) stops on it.
    EXPECT_NEAR(low->GetTransform()->Position().z, 8 - 0.3f - 0.1f, 1e-3f);
    EXPECT_FLOAT_EQ(BruteHealth(), 40);
}

TEST_F(ProjectileTest, OnItsFirstFrameAShotSweepsFromItsGiver) {
    // The Brute stands between the hero and the point where the arrow appears, so only the first frame's band, which
    // starts level with the hero, can find it.
    m_Brute->GetTransform()->SetPosition({2.5f, 0, 2});
    Step();
    const Ref<Projectile2> flight = Shoot(Arrow(), {3.6f, 1, 2}, {1, 0, 0});
    Step();
    EXPECT_TRUE(flight->IsDestroyed());
    EXPECT_FLOAT_EQ(BruteHealth(), 25);

    // A shot that has hit something already gets no such start.
    ProjectileContext used(*m_Hero);
    used.HitContext.AddHitUnit(*m_Hero);
    const Ref<Projectile2> later = Projectile2::Create(Arrow(), used, nullptr, {1, 0, 0}, {3.6f, 1, 2}, m_Hit, nullptr);
    Step();
    EXPECT_FALSE(later->IsDestroyed());
    EXPECT_FLOAT_EQ(BruteHealth(), 25);

    // Nor does one that was fired untouched and then pierced or hit before its first sweep; a shot fired again after
    // that starts afresh.
    const Ref<Projectile2> pierced = Shoot(Arrow(), {3.6f, 1, 2}, {1, 0, 0});
    ++pierced->Context().PierceCount;
    const Ref<Projectile2> struck = Shoot(Arrow(), {3.6f, 1, 2}, {1, 0, 0});
    struck->AddHitUnit(*m_Hero);
    Step();
    EXPECT_FALSE(pierced->IsDestroyed());
    EXPECT_FALSE(struck->IsDestroyed());
    EXPECT_FLOAT_EQ(BruteHealth(), 25);
    const Ref<Projectile2> again = Shoot(Arrow(), {3.6f, 1, 2}, {1, 0, 0});
    Step();
    EXPECT_TRUE(again->IsDestroyed());
    EXPECT_FLOAT_EQ(BruteHealth(), 10);
}

TEST_F(ProjectileTest, TakingARoomDownKillsEveryFlight) {
    const Ref<Projectile2> arrow = Arrow();
    const Ref<Projectile2> one = Shoot(arrow, {2, 1, 3}, {0, 0, 1});
    const Ref<Projectile2> two = Shoot(arrow, {2, 1, 4}, {0, 0, 1});
    Step();
    ProjectileManager::ProtectInstancesFromParentDestruction();
    for (const Ref<Projectile2>& flight : {one, two}) {
        EXPECT_TRUE(flight->IsDestroyed());
        EXPECT_FALSE(flight->GetSceneObject()->ActiveSelf());
        EXPECT_FALSE(flight->Stats());
    }
    Step(10);
    EXPECT_FLOAT_EQ(BruteHealth(), 40);
}

/// The pool's walk takes a flying shot's word from the shot's flight record rather than from the shot or its transform.
/// A shot whose object goes and is released before the walk comes by is seen as gone, its record kept from other
/// shots until then; a shot whose part goes alone is driven no more, its record kept from every later shot.
TEST_F(ProjectileTest, AShotWhoseObjectOrPartGoesIsDrivenNoMore) {
    const Ref<Projectile2> arrow = Arrow();
    // Up the room towards the wall, away from the Brute.
    const Ref<Projectile2> lost = Shoot(arrow, {2, 1, 3}, {0, 0, 1});
    const Ref<Projectile2> bare = Shoot(arrow, {3, 1, 3}, {0, 0, 1});
    const Ref<Projectile2> dart = Arrow();
    Step();
    const ShotFlight* lostFlight = &lost->Flight();
    const ShotFlight* bareFlight = &bare->Flight();
    const Ref<engine::Transform> bareTransform = bare->GetTransform();
    DestroyImmediate(lost->GetSceneObject());
    DestroyImmediate(bare);
    engine::ReleaseDestroyedObjects();

    // A clone of another template made before the walk comes by does not take the record that the lost shot left.
    const Ref<Projectile2> next = Shoot(dart, {4, 1, 3}, {0, 0, 1});
    EXPECT_NE(&next->Flight(), lostFlight);
    const Vector3 stands = bareTransform->Position();
    for (int frame = 0; frame < 3; ++frame) {
        const float from = next->GetTransform()->Position().z;
        Step();
        EXPECT_NEAR(next->GetTransform()->Position().z - from, 20 * engine::Time::DeltaTime(), 1e-4f)
            << "one step a frame, frame " << frame;
    }
    EXPECT_EQ(bareTransform->Position(), stands);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("one of our animators has gone null")));

    // The lost shot's clone is made anew, with the record that the walk let go; the bare one's goes to no later shot.
    const Ref<Projectile2> again = Shoot(arrow, {2, 1, 3}, {0, 0, 1});
    EXPECT_THAT(TakeWarnings(), testing::Contains(testing::HasSubstr("Re-initializing")));
    EXPECT_EQ(&again->Flight(), lostFlight);
    EXPECT_NE(&Shoot(dart, {5, 1, 3}, {0, 0, 1})->Flight(), bareFlight);
}

/// A shot keeps the trail that it borrowed from the effects pool and plays it again in place at its next flight,
/// cleared; a trail that another spawn took meanwhile is left to that one, and the shot borrows another.
TEST_F(ProjectileTest, AShotFliesAgainWithItsOwnTrailClearedUnlessAnotherSpawnTookIt) {
    const Ref<engine::SceneObject> streak =
        test::BuildTemplate(R"({ TrailRenderer: { Time: 1, MinVertexDistance: 0.05 } })", "Streak");
    m_Parts.m_Assets["Streak"] = streak;
    const Ref<Projectile2> bolt = MakeTemplate(R"({
        "Shape": "Trail",
        "ShapeValues": { "Values": [{ "Name": "Extents", "ValueType": "Vector2", "Vector2": [0.6, 0.1] },
                                    { "Name": "Trail Art", "ValueType": "SceneObject", "Object": "Streak" }] },
        "Motion": "Straight", "MotionValues": { "Values": [{ "Name": "Speed", "Float": 20 }] },
        "Triggers": [{ "Trigger": "OnContact", "TriggerValues": { "Warheads": [{ "Warhead": "Single" }] } }]
    })",
                                               "Bolt");
    const auto trails = [](const Ref<Projectile2>& flight) {
        return flight->GetSceneObject()->GetComponentsInChildren<engine::TrailRenderer>(true);
    };
    const auto fly = [&] { return Shoot(bolt, {2, 1, 2}, {0, 0, 1}); };
    const Ref<Projectile2> flight = fly();
    Step(3);
    ASSERT_EQ(trails(flight).size(), 1u);
    const Ref<engine::TrailRenderer> trail = trails(flight).front();
    EXPECT_GT(trail->PositionCount(), 1) << "it streaks behind the shot";
    ASSERT_TRUE(StepUntil([&] { return flight->IsDestroyed(); }));

    for (int again = 0; again < 2; ++again) {
        ASSERT_EQ(fly(), flight);
        EXPECT_THAT(trails(flight), testing::ElementsAre(trail)) << "the same trail, and no other";
        EXPECT_EQ(trail->PositionCount(), 0) << "no streak from where the last flight ended";
        EXPECT_TRUE(trail->IsEmitting());
        EXPECT_TRUE(trail->GetSceneObject()->ActiveInHierarchy());
        const Vector3 back = trail->GetTransform()->LocalPosition();
        EXPECT_NEAR(back.z, -0.4f, 1e-5f) << "behind the shot's capsule";
        EXPECT_NEAR(back.x, 0, 1e-5f);
        Step(2);
        EXPECT_GT(trail->PositionCount(), 0);
        ASSERT_TRUE(StepUntil([&] { return flight->IsDestroyed(); }));
        // A trail that was moved while it hung free is placed behind the capsule again.
        trail->GetTransform()->SetLocalPosition({0.5f, 0, -2});
    }

    // An effect spawned meanwhile is handed the free trail and holds it: the next flight borrows another.
    const Ref<Core::FXInstance> held =
        Core::FXManager::Spawn(streak, {-2, 1, -2}, Quaternion{1, 0, 0, 0}, nullptr, false);
    ASSERT_TRUE(held);
    ASSERT_EQ(held->GetTransform(), trail->GetTransform());
    ASSERT_EQ(fly(), flight);
    ASSERT_EQ(trails(flight).size(), 1u);
    const Ref<engine::TrailRenderer> other = trails(flight).front();
    EXPECT_NE(other, trail);
    EXPECT_EQ(other->PositionCount(), 0);
    EXPECT_EQ(held->GetTransform()->Position(), (Vector3{-2, 1, -2})) << "left where its own spawn put it";
    EXPECT_TRUE(trail->IsEmitting());

    // Once both are free, the pool's first free trail is the first one; the shot still plays its own.
    held->Stop(true);
    ASSERT_TRUE(StepUntil([&] { return flight->IsDestroyed(); }));
    ASSERT_EQ(fly(), flight);
    EXPECT_THAT(trails(flight), testing::ElementsAre(other));
    EXPECT_EQ(other->PositionCount(), 0);
    EXPECT_FALSE(trail->GetSceneObject()->ActiveInHierarchy());
}

TEST_F(ProjectileTest, ATemplateNeedsAShapeAMotionAndADestructor) {
    EXPECT_THROW(Shoot(MakeTemplate(R"({ "Motion": "Straight" })", "NoShape"), {2, 1, 2}, {1, 0, 0}),
                 engine::ArgumentNullException);
    EXPECT_THROW(Shoot(MakeTemplate(R"({ "Shape": "Trail" })", "NoMotion"), {2, 1, 2}, {1, 0, 0}),
                 engine::ArgumentNullException);
    try {
        Shoot(MakeTemplate(R"({ "Shape": "Trail", "Motion": "Straight" })", "Endless"), {2, 1, 2}, {1, 0, 0});
        FAIL() << "a template without a destructor is a developer error";
    } catch (const std::exception& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("has not destructor warhead"));
    }
}

} // namespace

namespace {

/// Posts across the band: each test puts some up and sweeps once from the origin along +z, with +x to the right.
class ProjectileSweepTest : public EngineTest {
protected:
    void Post(Vector3 position, float width = 0.1f) {
        const Ref<engine::SceneObject> post = test::BuildObject("{ BoxCollider: {} }");
        m_Posts.push_back(post);
        post->SetLayer(GameUtil::LAYER_INDEX_HITENEMY);
        post->GetTransform()->SetPosition(position);
        post->GetTransform()->SetLocalScale({width, 1, 0.1f});
    }
    bool Sweep(float width, engine::RaycastHit& hit) {
        Step();
        return CollisionTrigger::RunCollisionChecks(hit, GameUtil::LAYER_ENEMY, {0, 0, 1}, {1, 0, 0}, {0, 0.5f, 0},
                                                    width, 10);
    }
    void ClearPosts() {
        for (const Ref<engine::SceneObject>& post : m_Posts) Destroy(post);
        m_Posts.clear();
        Step();
    }

    std::vector<Ref<engine::SceneObject>> m_Posts;
};

TEST_F(ProjectileSweepTest, RaysCoverTheBandEdgeToEdge) {
    // A band 1.2 wide casts 4 rays 0.4 apart (at -0.6, -0.2, 0.2, 0.6); one 0 wide casts two on the centre line.
    struct Case {
        float width;
        float postX;
        bool seen;
    };
    for (const Case& c : {Case{1.2f, 0.6f, true}, Case{1.2f, -0.2f, true}, Case{1.2f, 0.4f, false},
                          Case{1.2f, 0.75f, false}, Case{0, 0, true}, Case{0, 0.2f, false}}) {
        Post({c.postX, 0.5f, 3}, 0.1f);
        engine::RaycastHit hit;
        EXPECT_EQ(Sweep(c.width, hit), c.seen) << "width " << c.width << ", post at " << c.postX;
        ClearPosts();
    }
}

TEST_F(ProjectileSweepTest, TheNearestHitWinsAndATieGoesToTheCentreLine) {
    Post({-0.6f, 0.5f, 5}, 0.2f);
    Post({0.6f, 0.5f, 2}, 0.2f);
    engine::RaycastHit hit;
    ASSERT_TRUE(Sweep(1.2f, hit));
    EXPECT_NEAR(hit.Point.z, 1.95f, 1e-4f) << "the nearer post, far from the centre line";

    Post({0.2f, 0.5f, 2}, 0.2f);
    ASSERT_TRUE(Sweep(1.2f, hit));
    EXPECT_NEAR(hit.Point.x, 0.2f, 0.05f) << "of two at one distance, the one nearer the centre";
}

} // namespace
