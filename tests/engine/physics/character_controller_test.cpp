/*
 * Moves character controllers through small scenes of boxes and capsules and checks where they
 * end, what they report and whom they tell. A move slides along what it meets, keeps a skin's
 * width off it and rewrites the hit list, from which blocked and grounded can be told apart from a
 * mere touch. Expected positions come from the face of the obstacle less the walker's radius of
 * 0.5 and its skin. Other tests cover what a move must pass over, how turns and resizing show in
 * raycasts, and that equal scenes give equal results.
 */
#include "engine/physics/character_controller.h"

#include <cmath>

#include "engine/scene/engine_object.h"
#include "engine/scene/frame_loop.h"
#include "support/near.h"
#include "support/physics_test.h"

using engine::CharacterController;
using engine::CollisionFlags;
using test::Near;

namespace {

class CharacterControllerTest : public PhysicsTest {
protected:
    /// Moves in steps of at most 0.1, as frames would.
    static void Walk(const Ref<CharacterController>& controller, Vector3 motion) {
        // A motion of (5, 0, 5) is 7.07 long and takes 71 steps. The least of one step keeps a
        // zero motion from dividing by zero.
        const int steps = std::max(1, static_cast<int>(std::ceil(engine::Magnitude(motion) / 0.1f)));
        for (int i = 0; i < steps; ++i) controller->Move(motion / static_cast<float>(steps));
    }
};

TEST_F(CharacterControllerTest, MovesFreelyWhereNothingIsInTheWay) {
    const auto walker = Walker("Walker", {0, 0, 0});
    EXPECT_EQ(walker->Move({1, 0, 2}), CollisionFlags::None);
    EXPECT_THAT(PositionOf(walker), Near(Vector3(1, 0, 2)));
    EXPECT_FALSE(walker->IsBlocked());
    EXPECT_TRUE(walker->Hits().empty());
}

TEST_F(CharacterControllerTest, StopsAtAWallHeadOnAndSlidesAlongItAtAnAngle) {
    const auto wall = Box("Wall", {0, 1, 3}, {20, 2, 1});
    const auto walker = Walker("Walker", {0, 0, 0});

    EXPECT_EQ(walker->Move({0, 0, 5}), CollisionFlags::Sides);
    // The wall's near face is at 3 - 0.5 = 2.5; the walker's centre stops a radius and a skin
    // before it.
    EXPECT_NEAR(PositionOf(walker).z, 2.5f - 0.5f - walker->SkinWidth(), 0.01f);
    EXPECT_TRUE(walker->IsBlocked());
    ASSERT_EQ(walker->Hits().size(), 1u);
    EXPECT_EQ(walker->Hits()[0].Collider, wall);
    EXPECT_THAT(walker->Hits()[0].Normal, Near(Vector3(0, 0, -1)));

    // The part of the motion into the wall is lost and the part along it is kept whole. Sliding
    // like this doesn't count as blocked, although the wall was touched.
    walker->Move({3, 0, 3});
    EXPECT_NEAR(PositionOf(walker).x, 3, 2e-3);
    EXPECT_LT(PositionOf(walker).z, 2.5f - 0.5f);
    EXPECT_FALSE(walker->IsBlocked());
}

// A move writes over the last move's list of hits: what it lists is what it ran into, and no more.
TEST_F(CharacterControllerTest, EachMoveListsOnlyWhatItRanInto) {
    const auto wall = Box("Wall", {0, 1, 3}, {20, 2, 1});
    const auto pillar = Box("Pillar", {-3, 1, 2}, {1, 2, 1});
    const auto walker = Walker("Walker", {0, 0, 0});
    walker->Move({0, 0, 5});
    ASSERT_EQ(walker->Hits().size(), 1u);
    EXPECT_EQ(walker->Hits()[0].Collider, wall);

    // Runs along the wall, a skin away from it, so the wall is not listed a second time; the
    // pillar's face at x = -2.5 is.
    walker->Move({-5, 0, 0});
    ASSERT_EQ(walker->Hits().size(), 1u);
    EXPECT_EQ(walker->Hits()[0].Collider, pillar);
    EXPECT_THAT(walker->Hits()[0].Normal, Near(Vector3(1, 0, 0)));
    // The direction has length 1, however long the motion was.
    EXPECT_THAT(walker->Hits()[0].MoveDirection, Near(Vector3(-1, 0, 0)));

    walker->Move({1, 0, 0});
    EXPECT_TRUE(walker->Hits().empty());
    walker->Move({0, 0, 1});
    ASSERT_EQ(walker->Hits().size(), 1u);
    EXPECT_EQ(walker->Hits()[0].Collider, wall);
    // The wall was just listed, so the empty list shows that even a motion that isn't a number
    // clears what the last move left.
    walker->Move({NAN, 0, 0});
    EXPECT_TRUE(walker->Hits().empty());
}

// A controller keeps upright, so turning its object moves nothing of it in the world; a box below it turns with it.
TEST_F(CharacterControllerTest, ATurnMovesWhatItTurnsButNoController) {
    const auto walker = Walker("Walker", {0, 0, 5});
    const auto distance = [](Vector3 origin) {
        engine::RaycastHit hit;
        // A miss gives -1, which no real distance can be.
        return engine::Physics::Raycast(origin, {0, 0, 1}, 100, {}, hit) ? hit.Distance : -1.0f;
    };
    EXPECT_NEAR(distance({0, 1, 0}), 4.5f, 1e-3);
    uint64_t stamp = engine::Physics::ChangeStamp(1);
    walker->GetTransform()->SetRotation(engine::Euler(0, 90, 0));
    EXPECT_EQ(engine::Physics::ChangeStamp(1), stamp) << "the controller stands where it stood";
    EXPECT_NEAR(distance({0, 1, 0}), 4.5f, 1e-3);

    const auto plank = Box("Plank", {0, 0, 0}, {4, 2, 0.5f});
    plank->GetTransform()->SetParent(walker->GetTransform(), false);
    plank->GetTransform()->SetLocalPosition({0, 1, 0});
    // The plank's length of 4 now lies along z, from 3 to 7, and it is just 0.25 to either side of
    // x = 0. The ray at x = 1.5 misses it, and the one in the middle meets its end at 3.
    EXPECT_LT(distance({1.5f, 1, 0}), 0) << "turned with the walker, the plank runs along the ray";
    EXPECT_NEAR(distance({0, 1, 0}), 3, 1e-3);
    // Read anew because adding and moving the plank may have changed it; the comparison is to
    // cover the turn alone.
    stamp = engine::Physics::ChangeStamp(1);
    walker->GetTransform()->SetRotation(engine::Euler(0, 0, 0));
    EXPECT_NE(engine::Physics::ChangeStamp(1), stamp);
    // Turned back, the plank's near face is at 5 - 0.25 = 4.75. In the middle the controller's
    // round front, at 4.5, is nearer.
    EXPECT_NEAR(distance({1.5f, 1, 0}), 4.75f, 1e-3);
    EXPECT_NEAR(distance({0, 1, 0}), 4.5f, 1e-3);
}

TEST_F(CharacterControllerTest, StaysOutOfACornerAndBetweenTwoUnits) {
    Box("North", {0, 1, 3}, {20, 2, 1});
    Box("East", {3, 1, 0}, {1, 2, 20});
    const auto walker = Walker("Walker", {0, 0, 0});
    Walk(walker, {5, 0, 5});
    // Sweeps are exact to a few millimetres, which the skin absorbs.
    const float expected = 2.5f - 0.5f - walker->SkinWidth();
    EXPECT_NEAR(PositionOf(walker).x, expected, 0.01f);
    EXPECT_NEAR(PositionOf(walker).z, expected, 0.01f);
    EXPECT_TRUE(walker->IsBlocked());

    // Two units standing 1.6 apart leave no gap for a walker 1 wide.
    Walker("Left", {-0.8f, 0, 10});
    Walker("Right", {0.8f, 0, 10});
    const auto squeezer = Walker("Squeezer", {0, 0, 7});
    // The gap is 1.6 less two radii of 0.5, so 0.6. Squeezed through, the walker would end at z =
    // 13.
    Walk(squeezer, {0, 0, 6});
    EXPECT_LT(PositionOf(squeezer).z, 10);
    EXPECT_TRUE(squeezer->IsBlocked());
}

TEST_F(CharacterControllerTest, IgnoresTriggersOwnCollidersAndLayersThatDoNotCollide) {
    Box("Trigger", {0, 1, 2}, {4, 2, 1})->SetIsTrigger(true);
    Box("Ghost", {0, 1, 4}, {4, 2, 1}, 9);
    const auto walker = Walker("Walker", {0, 0, 0}, 0.5f, 8);
    // The hitbox is wider than the controller, so the move begins inside it. It hangs on a child
    // object, and still counts as the walker's own.
    Capsule("Hitbox", {0, 0, 0}, 0.6f, 2, 8)->GetTransform()->SetParent(walker->GetTransform());
    engine::PhysicsSettings::IgnoreLayerCollision(8, 9);

    walker->Move({0, 0, 6});
    EXPECT_THAT(PositionOf(walker), Near(Vector3(0, 0, 6)));
}

/// A unit's controller shares its object with a capsule of its own size, which its moves pass over unasked; once that
/// capsule has left the world, a wall that joins after it (and may take the number of its proxy) stops the walker,
/// and the capsule back in the world is passed over again.
TEST_F(CharacterControllerTest, PassesOverItsOwnObjectsCollidersButNotWhatJoinsAfterOneLeaves) {
    const auto walker = Walker("Walker", {0, 0, 0});
    const auto own = walker->GetSceneObject()->AddComponent<engine::CapsuleCollider>();
    own->SetRadius(0.5f);
    own->SetHeight(2);
    own->SetCenter({0, 1, 0});
    walker->Move({0, 0, 1});
    EXPECT_THAT(PositionOf(walker), Near(Vector3(0, 0, 1)));
    EXPECT_TRUE(walker->Hits().empty());

    own->SetEnabled(false);
    const auto wall = Box("Wall", {0, 1, 4}, {20, 2, 1});
    walker->Move({0, 0, 3});
    // From z = 1 a free move would reach 4; the wall's face at 3.5 stops it a radius and a skin
    // earlier.
    EXPECT_NEAR(PositionOf(walker).z, 3.5f - 0.5f - walker->SkinWidth(), 0.01f);
    ASSERT_EQ(walker->Hits().size(), 1u);
    EXPECT_EQ(walker->Hits()[0].Collider, wall);

    own->SetEnabled(true);
    // The capsule is around the walker again: were it not passed over, this move along the wall
    // would be held up or list it.
    walker->Move({1, 0, 0});
    EXPECT_NEAR(PositionOf(walker).x, 1, 1e-4f);
    EXPECT_TRUE(walker->Hits().empty());
}

TEST_F(CharacterControllerTest, PushesOutOfWhatItStartsInAndPressesDownOntoAFloor) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    const auto walker = Walker("Walker", {0, 0.5f, 0});
    EXPECT_EQ(walker->Move({0, -1, 0}), CollisionFlags::Below);
    // A drop of 1 from a height of 0.5 would end below the floor; it rests a skin's width above it
    // instead.
    EXPECT_NEAR(PositionOf(walker).y, walker->SkinWidth(), 0.01f);
    EXPECT_TRUE(walker->IsGrounded());

    Box("Crate", {0.9f, 1, 0}, {1, 2, 1});
    // The crate's face is at x = 0.4 and the walker reaches to 0.5, an overlap of 0.1. Even a tiny
    // move along z must push it back to x = -0.1 or beyond.
    walker->Move({0, 0, 0.01f});
    EXPECT_LE(PositionOf(walker).x, 0.9f - 0.5f - 0.5f + 1e-3f);
}

TEST_F(CharacterControllerTest, ItsSizeCanChangeAndOthersSeeIt) {
    const auto walker = Walker("Walker", {0, 0, 0});
    walker->SetRadius(1.5f);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({-5, 1, 0}, {1, 0, 0}, 10, {}, hit));
    EXPECT_EQ(hit.Collider, walker);
    // From x = -5 to the new surface at -1.5 is 3.5; with the old radius it would be 4.5.
    EXPECT_NEAR(hit.Distance, 3.5f, 1e-3);
}

TEST_F(CharacterControllerTest, TellsItsListenersWhatItRanInto) {
    struct Pusher : engine::Behaviour, engine::IControllerHitListener {
        void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override {
            Names.push_back(hit.Collider->Name());
        }
        std::vector<std::string> Names;
    };
    Box("Pillar", {0, 1, 2}, {1, 2, 1});
    const auto walker = Walker("Walker", {0, 0, 0});
    const auto pusher = walker->GetSceneObject()->AddComponent<Pusher>();
    walker->Move({0, 0, 2});
    EXPECT_THAT(pusher->Names, testing::ElementsAre("Pillar"));

    // The listeners are kept between moves: one added since is heard, a disabled or removed one is not.
    const auto late = walker->GetSceneObject()->AddComponent<Pusher>();
    walker->Move({0, 0, 1});
    EXPECT_THAT(late->Names, testing::ElementsAre("Pillar"));
    pusher->SetEnabled(false);
    walker->Move({0, 0, 1});
    // Still the two names from before: the move made while it was disabled added none.
    EXPECT_THAT(pusher->Names, testing::ElementsAre("Pillar", "Pillar"));
    // The reference held here keeps the object's memory, so its names can still be read after it
    // has left the scene.
    engine::DestroyImmediate(late);
    pusher->SetEnabled(true);
    walker->Move({0, 0, 1});
    EXPECT_THAT(pusher->Names, testing::ElementsAre("Pillar", "Pillar", "Pillar"));
    EXPECT_THAT(late->Names, testing::ElementsAre("Pillar", "Pillar"));
}

TEST_F(CharacterControllerTest, RepeatsExactlyForTheSameSceneAndInputs) {
    const auto run = [] {
        std::vector<Vector3> positions;
        std::vector<Ref<engine::SceneObject>> made;
        // The walls are 0.5 apart, in two rows, and the walkers are 0.8 wide, so the run is full
        // of contacts and slides.
        for (int i = 0; i < 6; ++i)
            made.push_back(Box("Wall", {i * 1.7f - 4, 1, 3 + i % 2}, {1.2f, 2, 0.7f})->GetSceneObject());
        std::vector<Ref<CharacterController>> walkers;
        for (int i = 0; i < 5; ++i) walkers.push_back(Walker("Walker", {i * 1.3f - 3, 0, 0}, 0.4f));
        for (int frame = 0; frame < 60; ++frame) {
            // 60 moves of 0.12 add up to 7.2 ahead, enough to reach the walls, while the sine
            // sways each walker at its own phase.
            for (size_t i = 0; i < walkers.size(); ++i)
                walkers[i]->Move({std::sin(frame * 0.1f + static_cast<float>(i)) * 0.1f, 0, 0.12f});
        }
        for (const auto& walker : walkers) {
            positions.push_back(PositionOf(walker));
            made.push_back(walker->GetSceneObject());
        }
        // The second run must start from an empty scene, or the first run's walls and walkers
        // would stand in its way.
        for (const auto& object : made) engine::DestroyImmediate(object);
        return positions;
    };
    const auto first = run();
    const auto second = run();
    // Compared without a tolerance: the same steps in the same order must give the same floats.
    EXPECT_EQ(first, second);
}

} // namespace
