/*
 * Fires arrows built from small JSON templates and checks what their warheads do on contact. A
 * test sets up mobs or posts, gets a template from Arrow, launches it with Shoot and steps the
 * game until it strikes. The recorder on the hero logs the arrow first and then the copies and
 * sparks that follow, so indices and counts tell the flights apart, while the mobs' health tells
 * who was hit and how often. The pickup test calls its warhead directly and needs no contact.
 */
#include <gmock/gmock.h>

#include "combat/enemies/movement_state_behaviour.h"
#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/projectile_hooks.h"
#include "combat/projectiles/warheads.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/so_hit.h"
#include "core/game_util.h"
#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/combat_arena.h"
#include "support/content.h"
#include "support/projectile_parts.h"

namespace {

using test::CombatArena;
using testing::FloatNear;
using testing::Pointwise;

using FlightRecorder = test::ShotRecorder;

/// The hero fires arrows whose one trigger lists the warheads of each test. Without a room a flight keeps the square
/// of 100 from the origin, so everything stands at positive x and z.
class WarheadTest : public test::CombatArenaTest {
protected:
    void SetUp() override {
        m_Hero = m_Arena.SpawnHero({1, 0, 1});
        m_Recorder = Cast<FlightRecorder>(m_Hero->AddSharedComponent(TypeOf<FlightRecorder>()));
        // Templates name their warheads and objects by these keys, as in "Warhead": "Bounce" or
        // "Object": "Spark", so the entries have to be in place before a test calls Arrow.
        m_Parts.m_Assets["Bounce"] = New<WarheadBounce>();
        m_Parts.m_Assets["Pierce"] = New<WarheadPierce>();
        m_Parts.m_Assets["Ricochet"] = New<WarheadRicochet>();
        m_Parts.m_Assets["Nova"] = New<WarheadNova>();
        m_Parts.m_Assets["Spark"] = m_Spark->GetSceneObject();
        Step();
    }

    /// An arrow whose trigger deploys these warhead entries, written as a template's list.
    Ref<Projectile2> Arrow(std::string_view warheads, std::string_view name = "Arrow") {
        // The entries go into the list as they are written, so several need commas between them,
        // and a mistake in them breaks the whole template. All of them share the one OnContact
        // trigger and deploy on the same contact.
        return m_Parts.MakeTemplate(Concat(R"({
            "Shape": "Trail", "ShapeValues": { "Values": [{ "Name": "Extents", "ValueType": "Vector2", "Vector2": [0.6, 0.1] }] },
            "Motion": "Straight", "MotionValues": { "Values": [{ "Name": "Speed", "Float": 20 }] },
            "Triggers": [{ "Trigger": "OnContact", "TriggerValues": { "Warheads": [)",
                                           warheads, "] } }] }"),
                                    name);
    }
    Ref<Projectile2> Shoot(const Ref<Projectile2>& arrow, Vector3 from, Vector3 forward) {
        return Projectile2::Create(arrow, ProjectileContext(*m_Hero), nullptr, forward, from, m_Hit, nullptr);
    }
    Ref<CombatUnit> Brute(Vector3 position) {
        const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", position);
        brute->MoveState()->ChangeMovementState(MovementStateBehaviour::MovementStates::Grounded);
        return brute;
    }
    /// A post on the walls' layer.
    void Post(Vector3 position, Vector3 size) {
        // The scale gives the box its full size, so a post 0.4 deep at z = 7 reaches from 6.8 to
        // 7.2. The layer is what makes it count as a wall for the arrows.
        const Ref<engine::SceneObject> post = test::BuildObject("{ BoxCollider: {} }");
        post->SetLayer(GameUtil::LAYER_INDEX_ROOMBOUNDS);
        post->GetTransform()->SetPosition(position);
        post->GetTransform()->SetLocalScale(size);
        m_Posts.push_back(post);
    }
    static float Health(const Ref<CombatUnit>& unit) { return unit->GetHealth()->GetCurrentHealth(); }

    test::ProjectileParts m_Parts;
    Ref<Projectile2> m_Spark = m_Parts.Arrow();
    Ref<SOHit> m_Hit = CombatArena::MakeHit("Arrow", {CombatArena::MakeEffect("Sting", -5)});
    Ref<CombatUnit> m_Hero;
    Ref<FlightRecorder> m_Recorder;
    std::vector<Ref<engine::SceneObject>> m_Posts;
};

TEST_F(WarheadTest, ABounceBudgetOfTwoLastsTheWholeChainOfCopies) {
    // Two posts across the way, 4 apart: the arrow bounces off the far one, then the near one, then has no budget.
    Post({4, 1, 7}, {6, 2, 0.4f});
    Post({4, 1, 3}, {6, 2, 0.4f});
    // A shot's first sweep starts level with its giver, so she stands between the posts.
    m_Hero->GetTransform()->SetPosition({4, 0, 5});
    // The budget belongs to the chain and not to each flight. The arrow strikes the far post and
    // its copy heads back with one bounce used; that copy strikes the near post and the next heads
    // out with two used. A count that began anew in each copy would keep the arrow between the
    // posts.
    const Ref<Projectile2> arrow = Arrow(R"({ "Warhead": "Bounce", "Values": { "Values": [
        { "Name": "BounceCount", "ValueType": "Int", "Int": 2 }] } })");
    Shoot(arrow, {4, 1, 5}, {0, 0, 1});
    Step(20);
    ASSERT_EQ(m_Recorder->m_Flights.size(), 3u) << "the arrow and two copies";
    EXPECT_NEAR(m_Recorder->m_Directions[1].z, -1, 1e-4f);
    EXPECT_NEAR(m_Recorder->m_Directions[2].z, 1, 1e-4f);
    const Ref<Projectile2>& last = m_Recorder->m_Flights[2];
    EXPECT_EQ(last->Context().BouncesCount.at("OnContact"), 2);
    Step(20);
    EXPECT_EQ(m_Recorder->m_Flights.size(), 3u);
    EXPECT_FALSE(last->IsDestroyed());
    EXPECT_GT(last->GetTransform()->Position().z, 7.2f) << "out of bounces it flies on through the post";
}

TEST_F(WarheadTest, APierceOfOneGoesThroughTheFirstMobOnly) {
    const Ref<CombatUnit> first = Brute({4, 0, 1});
    const Ref<CombatUnit> second = Brute({6, 0, 1});
    Step();
    const Ref<Projectile2> arrow = Arrow(R"({ "Warhead": "Pierce" }, { "Warhead": "Single" })");
    Shoot(arrow, {2, 1, 1}, {1, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return m_Recorder->m_Flights.size() == 2; }, 1));
    const Ref<Projectile2> copy = m_Recorder->m_Flights[1];
    EXPECT_EQ(copy->SubProjectile(), Projectile2::SubProjectileType::OriginalCopy);
    EXPECT_EQ(copy->Context().PierceCount, 1);
    const AppliedStatModSet* mods = nullptr;
    EXPECT_TRUE(copy->Stats()->TryGetMods(CoreUnitStat::DmgScaleAbilities, mods))
        << "the copy's own stats carry the damage scale";
    Step(20);
    // Both mobs lose the same flat 5 of the hit's effect, 40 - 5 = 35, although the copy that
    // reaches the second carries a damage scale in its stats.
    EXPECT_FLOAT_EQ(Health(first), 35);
    EXPECT_FLOAT_EQ(Health(second), 35);
    EXPECT_EQ(m_Recorder->m_Flights.size(), 2u) << "the copy does not pierce again";
}

TEST_F(WarheadTest, RicochetsSpreadToTheNearestOthersAndNeverReturn) {
    const Ref<CombatUnit> struck = Brute({5, 0, 4});
    const Ref<CombatUnit> nearer = Brute({5, 0, 6});
    const Ref<CombatUnit> farther = Brute({8, 0, 4});
    Step();
    // Three is an upper limit: with only two other mobs around, the first hit sends out two
    // copies.
    const Ref<Projectile2> arrow = Arrow(R"({ "Warhead": "Single" }, { "Warhead": "Ricochet", "Values": { "Values": [
        { "Name": "Projectile Count", "ValueType": "Int", "Int": 3 }] } })");
    Shoot(arrow, {2, 1, 4}, {1, 0, 0});
    Step(40);
    // The first hit sends a copy to each of the two others, nearer first; each of those sends one on to the unit that
    // neither it nor its parent came from, and there the chains end, as every unit is in their ricochet ids.
    ASSERT_EQ(m_Recorder->m_Flights.size(), 5u);
    EXPECT_EQ(m_Recorder->m_Flights[1]->Target(), nearer);
    EXPECT_EQ(m_Recorder->m_Flights[2]->Target(), farther);
    // The first mob is struck once, by the arrow: 40 - 5 = 35. Each of the others is struck twice,
    // once by a copy from the first mob and once by the one sent on from the other: 40 - 2 * 5 =
    // 30.
    EXPECT_FLOAT_EQ(Health(struck), 35);
    EXPECT_FLOAT_EQ(Health(nearer), 30);
    EXPECT_FLOAT_EQ(Health(farther), 30);
    for (size_t i = 1; i < m_Recorder->m_Flights.size(); ++i)
        EXPECT_NE(m_Recorder->m_Flights[i]->Target(), struck) << "never back to the first";
}

TEST_F(WarheadTest, ANovaSpansItsArcEvenly) {
    Post({4, 1, 8}, {6, 2, 0.4f});
    // The sparks divide the arc by the gaps between them, 180 / 4 = 45 and 90 / 2 = 45, centred on
    // the arrow's way. One spark has no gap to divide by and goes straight on. Yaws are read from
    // index 1, since the arrow itself is at 0.
    const struct {
        int count;
        float arc;
        std::vector<float> yaws;
    } cases[] = {{5, 180, {-90, -45, 0, 45, 90}}, {3, 90, {-45, 0, 45}}, {1, 90, {0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        m_Recorder->m_Directions.clear();
        const Ref<Projectile2> arrow =
            Arrow(Concat(R"({ "Warhead": "Single" }, { "Warhead": "Nova", "Values": { "Values": [
            { "Name": "NovaProjectile", "ValueType": "SceneObject", "Object": "Spark" },
            { "Name": "ProjectileCount", "ValueType": "Int", "Int": )",
                         c.count, R"( },
            { "Name": "SpawnArc", "Float": )",
                         engine::ToString(c.arc), " }] } }"));
        Shoot(arrow, {4, 1, 5}, {0, 0, 1});
        Step(10);
        ASSERT_EQ(m_Recorder->m_Directions.size(), static_cast<size_t>(c.count) + 1);
        EXPECT_THAT(m_Recorder->Yaws(1), Pointwise(FloatNear(1e-3f), c.yaws));
    }
}

TEST_F(WarheadTest, EveryFlyingPickupHoldsTheGateUntilItIsCollectedOrEnds) {
    const auto item = New<WarheadItem>();
    const Ref<Projectile2> one = Shoot(m_Spark, {2, 1, 2}, {0, 0, 1});
    const Ref<Projectile2> two = Shoot(m_Spark, {3, 1, 2}, {0, 0, 1});
    item->SetLock(*one);
    item->SetLock(*two);
    EXPECT_EQ(item->LockCount(), 2);
    // Locks are held for each projectile and not as a bare number. The first pickup is collected
    // and then stops, which must release one lock, not two; otherwise the gate would open while
    // the second still flies. The second is never collected, and its stop alone releases its lock.
    item->RemoveLock(*one);
    EXPECT_EQ(item->LockCount(), 1) << "one collected pickup leaves the other's lock";
    item->OnProjectileStop(*one);
    EXPECT_EQ(item->LockCount(), 1) << "a stop after the collection removes nothing more";
    item->OnProjectileStop(*two);
    EXPECT_EQ(item->LockCount(), 0);
}

} // namespace
