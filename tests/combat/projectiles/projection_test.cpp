#include <gmock/gmock.h>

#include "combat/enemies/movement/move_manager.h"
#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/shooting/attack_projection.h"
#include "combat/projectiles/shooting/projection_tracks.h"
#include "combat/projectiles/warheads.h"
#include "combat/stats/lock_priority.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/so_hit.h"
#include "combat/units/locators/locators.h"
#include "combat/units/unit_move.h"
#include "core/game_util.h"
#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "fx/effects/fx_manager.h"
#include "support/combat_arena.h"
#include "support/content.h"
#include "support/pixels.h"
#include "support/projectile_parts.h"

namespace {

using test::CombatArena;

/// The hero stands in the middle of the arena, whose walls' inner faces are 8 from the centre on each side, with a
/// mob to aim at; her telegraphed shots bounce as often as their arrow's bounce warhead says.
class ProjectionTest : public test::CombatArenaTest {
protected:
    void SetUp() override {
        m_Hero = m_Arena.SpawnHero({0, 0, 0});
        m_Recorder = Cast<test::ShotRecorder>(m_Hero->AddSharedComponent(TypeOf<test::ShotRecorder>()));
        m_Target = m_Arena.SpawnMob("Brute", {0, 0, 6});
        m_Parts.m_Assets["Bounce"] = New<WarheadBounce>();
        Step();
    }

    Ref<Projectile2> Arrow(int bounces) {
        return m_Parts.MakeTemplate(Concat(R"({
            "Shape": "Trail", "ShapeValues": { "Values": [{ "Name": "Extents", "ValueType": "Vector2", "Vector2": [0.6, 0.1] }] },
            "Motion": "Straight", "MotionValues": { "Values": [{ "Name": "Speed", "Float": 20 }] },
            "Triggers": [{ "Trigger": "OnContact", "TriggerValues": { "Warheads": [
                { "Warhead": "Bounce", "Values": { "Values": [{ "Name": "BounceCount", "ValueType": "Int", "Int": )",
                                           bounces, "}] } }] } }] }"),
                                    Concat("Arrow", bounces));
    }
    /// A telegraphed shot of half a second.
    Ref<ShootAtWithProjectionTrack> Track(int bounces) {
        const auto track = Cast<ShootAtWithProjectionTrack>(
            test::BuildAsset("{ ShootAtWithProjectionTrack: { EndTime: 0.5 } }", "Telegraphed"));
        track->SetProjectile(Arrow(bounces));
        track->SetHit(CombatArena::MakeHit("Arrow", {CombatArena::MakeEffect("Sting", -5)}));
        track->SetProjectTargetFX(m_Strip);
        m_Params = New<UnitParams>(m_Hero->GetSceneObject(), m_Hero, m_Target);
        EXPECT_TRUE(track->Initialize(nullptr, nullptr, m_Params));
        return track;
    }
    /// A post on the walls' layer.
    void Post(Vector3 position, Vector3 size) {
        const Ref<engine::SceneObject> post =
            test::BuildObject(R"({ MeshRenderer: {}, BoxCollider: {}, ArenaPrimitive: { Color: "#8a8f99" } })");
        post->SetLayer(GameUtil::LAYER_INDEX_ROOMBOUNDS);
        post->GetTransform()->SetPosition(position);
        post->GetTransform()->SetLocalScale(size);
        m_Posts.push_back(post);
    }
    void Face(float yaw) { m_Hero->GetTransform()->SetRotation(engine::Euler(0, yaw, 0)); }
    static Vector3 At(const Ref<Core::FXInstance>& strip) { return strip->GetTransform()->Position(); }
    static Vector3 Scale(const Ref<Core::FXInstance>& strip) { return strip->GetTransform()->LocalScale(); }

    test::ProjectileParts m_Parts;
    /// A flat bar that starts at its pivot and runs one unit ahead of it.
    Ref<engine::SceneObject> m_Strip = test::BuildObject(
        R"({ /Bar: { position: [0, 0, 0.5], scale: [1, 0.05, 1], MeshRenderer: {}, ArenaPrimitive: { Color: "#f2c14e" } } })");
    Ref<CombatUnit> m_Hero;
    Ref<CombatUnit> m_Target;
    Ref<test::ShotRecorder> m_Recorder;
    Ref<UnitParams> m_Params;
    std::vector<Ref<engine::SceneObject>> m_Posts;
    /// That of the one track that a test plays at a time.
    ActTrackPlay m_Play;
};

TEST_F(ProjectionTest, ABounceCountOfTwoLaysThreeStripsEachFromTheLastWallHit) {
    // Two posts east and west of her, their faces 3.8 from her.
    Post({4, 1, 0}, {0.4f, 2, 6});
    Post({-4, 1, 0}, {0.4f, 2, 6});
    Face(90);
    const auto track = Track(2);
    EXPECT_EQ(track->CountProjections(), 3);
    track->StateEnter(m_Play, 1, m_Params);
    const auto& strips = track->CurrentProjection()->Strips();
    ASSERT_EQ(strips.size(), 3u);
    // To the east post, back across to the west one, and east again. The band's two rays sit 0.1 either side of its
    // middle, so each hit point, and the next strip's start, is off the middle line by that much.
    const struct {
        float x;
        float length;
    } expected[] = {{0, 3.8f}, {3.8f, 7.6f}, {-3.8f, 7.6f}};
    for (size_t i = 0; i < strips.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(At(strips[i]).x, expected[i].x, 1e-3f);
        EXPECT_NEAR(At(strips[i]).y, 0.3f, 1e-4f);
        EXPECT_NEAR(At(strips[i]).z, 0, 0.25f);
        EXPECT_NEAR(Scale(strips[i]).z, expected[i].length, 0.01f);
        // The arrow's template is 0.2 wide; the strip is twice that.
        EXPECT_NEAR(Scale(strips[i]).x, 0.4f, 1e-4f);
    }
    test::SaveScreenshot("arena-telegraphed-bounce");
}

TEST_F(ProjectionTest, TheStripsFollowATurnAndStayPutWhileTheAimHolds) {
    Face(90);
    const auto track = Track(1);
    track->StateEnter(m_Play, 1, m_Params);
    const auto& strips = track->CurrentProjection()->Strips();
    ASSERT_EQ(strips.size(), 2u);
    // Moved by hand: a layout along the same aim would put it back.
    strips[1]->GetTransform()->SetPosition({1, 2, 3});
    for (int frame = 1; frame <= 3; ++frame)
        track->StateUpdate(m_Play, 1, 0.02f, 0.02f * static_cast<float>(frame), m_Params);
    EXPECT_NEAR(At(strips[1]).y, 2, 1e-4f) << "the aim has not turned";
    Face(0);
    track->StateUpdate(m_Play, 1, 0.02f, 0.1f, m_Params);
    // North: the first strip ends on the north wall, where the second one starts.
    EXPECT_NEAR(Scale(strips[0]).z, 8, 1e-3f);
    EXPECT_NEAR(At(strips[1]).z, 8, 1e-3f);
    EXPECT_NEAR(At(strips[1]).y, 0.3f, 1e-4f);
}

TEST_F(ProjectionTest, AnInterruptedShotFiresNothingAndOneThatRunsOutFiresWhereItAimsThen) {
    for (const bool interrupted : {true, false}) {
        SCOPED_TRACE(interrupted);
        m_Recorder->m_Directions.clear();
        Face(90);
        const auto track = Track(1);
        track->StateEnter(m_Play, 1, m_Params);
        const Ref<AttackProjection> projection = track->CurrentProjection();
        ASSERT_EQ(projection->Strips().size(), 2u);
        const std::vector<Ref<Core::FXInstance>> strips = projection->Strips();
        Face(0);
        if (interrupted) {
            track->StateUpdate(m_Play, 1, 0.1f, 0.2f, m_Params);
            track->StateExit(m_Play, m_Params, true);
            EXPECT_TRUE(m_Recorder->m_Directions.empty());
        } else {
            track->StateUpdate(m_Play, 1, 0.1f, 0.6f, m_Params);
            ASSERT_EQ(m_Recorder->m_Directions.size(), 1u);
            EXPECT_NEAR(m_Recorder->m_Directions[0].z, 1, 1e-4f) << "north, as she faced when it ended";
            track->StateExit(m_Play, m_Params, false);
        }
        EXPECT_TRUE(projection->Strips().empty());
        for (const Ref<Core::FXInstance>& strip : strips) EXPECT_FALSE(strip->IsActive());
    }
}

TEST_F(ProjectionTest, WithoutAWallAheadNoStripStartsAtAnEmptyHit) {
    // Out of the arena, facing away from it: the first ray meets nothing.
    m_Hero->GetTransform()->SetPosition({30, 0, 0});
    Face(90);
    const auto track = Track(2);
    track->StateEnter(m_Play, 1, m_Params);
    const auto& strips = track->CurrentProjection()->Strips();
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_NEAR(Scale(strips[0]).z, 1, 1e-4f) << "a strip as long as the unit direction";
}

TEST_F(ProjectionTest, WithoutATargetNothingIsShown) {
    const auto projection = New<AttackProjection>();
    projection->Setup(m_Hero, nullptr, m_Strip, New<LocatorTransform>(nullptr, m_Hero->GetTransform()), 0.3f, 0.4f, 3,
                      Arrow(2));
    projection->UpdateProjection();
    EXPECT_TRUE(projection->Strips().empty());
}

TEST_F(ProjectionTest, APlannedLeapShowsItsLineOrItsLandingCircleUntilTheTrackStops) {
    const struct {
        const char* projection;
        Vector3 at;
        Vector3 scale;
    } cases[] = {
        {"{ Projection: {} }", {0, 0.3f, 0}, {0, 1, 5}},
        {"{ CircleProjection: {} }", {3, 0.3f, 4}, {0, 1, 0}},
    };
    const float radius = m_Hero->GetExtents().x;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.projection);
        const auto track = New<ProjectionTrack>();
        track->SetProjection(Cast<Projection>(test::BuildAsset(c.projection, "Leap")));
        track->SetProjectTargetFX(m_Strip);
        const auto params =
            New<MoveParams>(*m_Hero, New<UnitMove>(*m_Hero, 3.0f, 4.0f), LockPriority::BasicCombatAction, m_Target);
        ASSERT_TRUE(track->Initialize(nullptr, nullptr, New<UnitParams>(m_Hero->GetSceneObject(), m_Hero, m_Target)));
        track->StateEnter(m_Play, 1, params);
        const Ref<Core::FXInstance> effect = track->ProjectionInstance()->Effect();
        ASSERT_TRUE(effect);
        EXPECT_NEAR(At(effect).x, c.at.x, 1e-4f);
        EXPECT_NEAR(At(effect).z, c.at.z, 1e-4f);
        const Vector3 scale = Scale(effect);
        EXPECT_NEAR(scale.x, radius, 1e-4f);
        EXPECT_NEAR(scale.z, c.scale.z == 0 ? radius : c.scale.z, 1e-4f);
        track->StateExit(m_Play, params, true);
        EXPECT_FALSE(track->ProjectionInstance()->Effect());
        EXPECT_FALSE(effect->IsActive());
    }
}

TEST_F(ProjectionTest, AProjectionTrackNeedsAPlannedMove) {
    const auto track = New<ProjectionTrack>();
    track->SetProjection(Cast<Projection>(test::BuildAsset("{ Projection: {} }", "Leap")));
    const auto params = New<UnitParams>(m_Hero->GetSceneObject(), m_Hero, m_Target);
    ASSERT_TRUE(track->Initialize(nullptr, nullptr, params));
    track->StateEnter(m_Play, 1, params);
    EXPECT_FALSE(track->ProjectionInstance());
}

} // namespace
