/*
 * Checks how a unit's collider state sizes a hit box and a character controller from the model's
 * capsule, and how it switches them as the movement state changes. Apart from the table of
 * extents, the tests spawn a unit in the fixture's arena and reach its colliders through
 * ColliderState(). Layers and enabled flags are read right after SetState with no frame stepped
 * between, so the switch has to take effect at once. The two upright tests call LateUpdate by
 * hand, because that call puts the hit box back on the ground.
 */
#include "combat/space/collider_state_behaviour.h"

#include "combat/units/combat_unit.h"
#include "core/game_util.h"
#include "engine/base/exception.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/transform.h"
#include "support/combat_arena.h"
#include "support/near.h"

using States = ColliderStateBehaviour::MovementStates;
using test::Near;

namespace {

class ColliderStateTest : public test::CombatArenaTest {};

TEST_F(ColliderStateTest, ReadsTheModelCapsuleAndBuildsTheHitBoxAndController) {
    const auto hero = m_Arena.SpawnHero({1, 0, 2});
    const auto& state = hero->ColliderState();
    EXPECT_THAT(state->ModelExtents(), Near(Vector2(0.4f, 1.8f)));
    EXPECT_THAT(hero->GetExtents(), Near(Vector2(0.4f, 1.8f)));
    EXPECT_THAT(state->ControllerExtents(), Near(Vector2(0.3f, 2)));
    // The controller stands on the unit's feet: half of its height of 2 puts the centre at 1.
    EXPECT_THAT(state->Controller()->Center(), Near(Vector3(0, 1, 0)));
    EXPECT_FLOAT_EQ(state->ControllerCollider()->Radius(), 0.3f);
    EXPECT_FLOAT_EQ(state->MoveRadius(), 0.65f);
    EXPECT_FLOAT_EQ(UnitRadiusExtensions::GetRadius(UnitRadius::Pathfinding, *hero), 0.29f);
    EXPECT_FLOAT_EQ(UnitRadiusExtensions::GetRadius(UnitRadius::Model, *hero), 0.4f);

    const auto& hitbox = state->HitboxCollider();
    EXPECT_EQ(hitbox->Name(), "HitBox");
    EXPECT_FLOAT_EQ(hitbox->Radius(), 0.4f);
    EXPECT_FLOAT_EQ(hitbox->Height(), 5);
    EXPECT_TRUE(hitbox->GetTransform()->IsChildOf(hero->GetTransform()));
    EXPECT_THAT(hitbox->GetTransform()->Position(), Near(Vector3(1, 0, 2)));
    // The model's own capsule only gave the size.
    int enabled = 0;
    for (const auto& capsule : hero->GetComponentsInChildren<engine::CapsuleCollider>()) enabled += capsule->Enabled();
    // Two fits the hit box and the controller's collider; a third would mean that the model's
    // capsule still collides.
    EXPECT_EQ(enabled, 2);
}

TEST_F(ColliderStateTest, ControllerExtentsKeepTheirMinimums) {
    // The pairs fit a radius 0.1 below the model's but at least 0.2, and a height of at least 2:
    // 0.5 gives 0.4, while 0.25 would give 0.15 and is held at 0.2.
    const struct {
        Vector2 Model;
        Vector2 Controller;
    } cases[] = {{{0.25f, 1}, {0.2f, 2}}, {{0.5f, 3}, {0.4f, 3}}, {{0.1f, 2}, {0.2f, 2}}};
    for (const auto& c : cases) EXPECT_THAT(ColliderStateBehaviour::GetControllerExtents(c.Model), Near(c.Controller));
}

TEST_F(ColliderStateTest, AMobsStateSwitchesItsCollidersAndLayers) {
    m_Arena.LoadMob("Brute");
    const auto brute = m_Arena.SpawnMob("Brute", {0, 0, 0});
    const auto& state = brute->ColliderState();
    const struct {
        States State;
        int HitboxLayer;
        bool Hitbox;
        int PathLayer;
        bool Path;
        bool Controller;
    } cases[] = {
        {States::Grounded, 12, true, 27, true, true}, {States::Flying, 12, true, 28, true, true},
        {States::Jumping, 12, false, 28, true, true}, {States::Static, 12, true, 27, true, false},
        {States::Death, 11, false, 27, false, false},
    };
    // One mob runs through the rows in order, so a state must also undo what the one before it
    // left: Static has to switch on the hit box that Jumping switched off.
    for (const auto& c : cases) {
        SCOPED_TRACE(EnumName(c.State));
        state->SetState(c.State);
        EXPECT_EQ(state->HitboxCollider()->Layer(), c.HitboxLayer);
        EXPECT_EQ(state->HitboxCollider()->Enabled(), c.Hitbox);
        EXPECT_EQ(state->ControllerCollider()->Layer(), c.PathLayer);
        EXPECT_EQ(state->ControllerCollider()->Enabled(), c.Path);
        EXPECT_EQ(state->Controller()->Enabled(), c.Controller);
    }
    // Death left the hit box off, so Grounded comes first; only then does an enabled hit box show
    // that the refused state changed nothing.
    state->SetState(States::Grounded);
    EXPECT_THROW(state->SetState(States::Transition), engine::InvalidOperationException);
    EXPECT_TRUE(state->HitboxCollider()->Enabled());
}

TEST_F(ColliderStateTest, TheHitBoxStaysUprightOnTheGround) {
    const auto hero = m_Arena.SpawnHero();
    const auto& hitbox = hero->ColliderState()->HitboxCollider();
    // Only the height of 0.7, the pitch of 20 and the roll of 10 may go; the yaw of 90 has to
    // survive.
    hitbox->GetTransform()->SetPositionAndRotation({1, 0.7f, 0}, engine::Euler(20, 90, 10));
    hero->ColliderState()->LateUpdate();
    EXPECT_THAT(hitbox->GetTransform()->Position(), Near(Vector3(1, 0, 0)));
    EXPECT_THAT(hitbox->GetTransform()->Rotation(), Near(engine::Euler(0, 90, 0)));
}

TEST_F(ColliderStateTest, AHitBoxFoundUprightSeesItsUnitMove) {
    const auto hero = m_Arena.SpawnHero();
    const auto& hitbox = hero->ColliderState()->HitboxCollider();
    ASSERT_EQ(hitbox->GetTransform()->Position().y, 0);
    // Two calls with nothing to correct let the state settle, so a shortcut for an unchanged hit
    // box would show itself when only the parent moves.
    hero->ColliderState()->LateUpdate();
    hero->ColliderState()->LateUpdate();
    // Lifted and tilted with the unit above it, with nothing of its own changed.
    hero->GetTransform()->SetPositionAndRotation({3, 0.5f, 0}, engine::Euler(0, 0, 30));
    hero->ColliderState()->LateUpdate();
    EXPECT_THAT(hitbox->GetTransform()->Position(), Near(Vector3(3, 0, 0)));
    EXPECT_THAT(hitbox->GetTransform()->Rotation(), Near(engine::Euler(0, 0, 0)));
}

} // namespace
