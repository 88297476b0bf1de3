/*
 * Checks how round and outlined world obstacles answer movement queries. The tests create scene
 * objects with collider components, then ask the circle director or the static WorldCollider
 * functions whether a circle, a sweep, a line or a tile meets them. Refused set-ups are read back
 * through TakeErrors. All circles share one director table, so the number and tiles of the circles
 * a test adds matter.
 */
#include "combat/space/circle_world_collider.h"
#include "combat/space/world_collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/content.h"
#include "support/engine_test.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class WorldCollidersTest : public EngineTest {
protected:
    // The position is set before the component is added, so the collider starts in its final
    // place. The name Pot turns up in an error text expected below.
    static Ref<CircleWorldCollider> Circle(Vector3 position) {
        const auto object = engine::SceneObject::Create("Pot");
        object->GetTransform()->SetPosition(position);
        return object->AddComponent<CircleWorldCollider>();
    }

    static Ref<CircleWorldColliderDirector> Circles() { return Director::Get<CircleWorldColliderDirector>(); }
};

TEST_F(WorldCollidersTest, CirclesAnswerTheMoveSearch) {
    Circle({2, 0, 0});
    const MoveSearch walls{.Position = {0, 0}, .Radius = 0.5f, .Mask = MoveCollision::Wall};
    EXPECT_FALSE(Circles()->CheckCollisions({0, 0}, walls));
    // The circle's centre is 0.9 away here, within the combined reach of 0.99 that the sweep below
    // implies; from the origin it is 2 away.
    EXPECT_TRUE(Circles()->CheckCollisions({1.1f, 0}, walls));
    EXPECT_FALSE(Circles()->CheckCollisions({1.1f, 0}, {.Radius = 0.5f, .Mask = MoveCollision::Unit}));

    float distance = 0;
    ASSERT_TRUE(Circles()->CheckCapsuleCollisions({1, 0}, 5, walls, distance));
    // The sweep starts at walls.Position, the origin, so contact comes at the centre distance 2
    // less the combined reach.
    EXPECT_NEAR(distance, 2 - 0.99f, 1e-4);
    // A sweep that starts inside the circle does not see it.
    EXPECT_FALSE(Circles()->CheckCapsuleCollisions(
        {1, 0}, 5, {.Position = {2, 0}, .Radius = 0.5f, .Mask = MoveCollision::Wall}, distance));
    // Lines are judged on x and z: y = 5 makes no difference, z = 0.4 hits and z = 0.6 passes by.
    EXPECT_TRUE(Circles()->CheckLineCollisions({0, 5, 0.4f}, {4, 5, 0.4f}, MoveCollision::Wall));
    EXPECT_FALSE(Circles()->CheckLineCollisions({0, 0, 0.6f}, {4, 0, 0.6f}, MoveCollision::Wall));
    EXPECT_TRUE(Circles()->DoesTileExist({2, 0}, MoveCollision::Wall));
    EXPECT_FALSE(Circles()->DoesTileExist({2, 0}, MoveCollision::Water));
}

TEST_F(WorldCollidersTest, ASecondCircleOnATakenTileCountsButIsNotFoundByTile) {
    const auto first = Circle({2, 0, 0});
    Circle({2.4f, 0, 0});
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Pot stands on the tile of the circle at (2, 0)")));
    EXPECT_EQ(Circles()->StructCount(), 2);
    EXPECT_TRUE(Circles()->Slot(1).Active);
    EXPECT_TRUE(Circles()->DoesTileExist({2, 0}, MoveCollision::Wall));
    // Disabling the first circle empties the tile entry although the second, at 2.4, still stands
    // on that tile. StructCount does not drop with it.
    first->SetEnabled(false);
    EXPECT_FALSE(Circles()->DoesTileExist({2, 0}, MoveCollision::Wall));
    EXPECT_EQ(Circles()->StructCount(), 2);
}

TEST_F(WorldCollidersTest, TheCircleTableHoldsSixHundred) {
    // Each circle gets a tile of its own, and so does the extra one at -5, which leaves the
    // capacity error as the only one raised.
    for (int i = 0; i < CircleWorldColliderDirector::Capacity; ++i) Circle({static_cast<float>(i), 0, 0});
    Circle({-5, 0, 0});
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("600 not enough capacity")));
}

TEST_F(WorldCollidersTest, AnOutlineOfTwoCornersIsRefused) {
    test::BuildObject("{ WorldCollider: { ControlPoints: [[0, 0], [1, 1]] } }");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Collider has to few control points")));
    // A radius of 100 would reach an outline near the origin, so a miss shows that nothing was
    // registered.
    EXPECT_FALSE(WorldCollider::CheckCollisions({0, 0}, 100));
}

TEST_F(WorldCollidersTest, AnOutlineStopsCirclesAndLines) {
    const auto object = engine::SceneObject::Create("Rock");
    object->GetTransform()->SetPosition({10, 0, 0});
    object->AddComponent<WorldCollider>();
    const struct {
        Vector2 Position;
        float Radius;
        bool Touches;
    } cases[] = {{{10, 0}, 0.8f, true},
                 {{11, 1.3f}, 0.4f, true},
                 {{13, 0}, 1, false},
                 // The default corners run the other way round, so a small circle at the centre is not inside.
                 {{10, 0}, 0.1f, false}};
    for (const auto& c : cases) EXPECT_EQ(WorldCollider::CheckCollisions(c.Position, c.Radius), c.Touches);
    EXPECT_TRUE(WorldCollider::CheckLineCollisions({8, 0.2f}, {12, 0.2f}));
    EXPECT_FALSE(WorldCollider::CheckLineCollisions({8, 3}, {12, 3}));
    // This line starts at the centre and ends 0.001 further on, short of any edge; starting within
    // the outline is not a hit in itself.
    EXPECT_FALSE(WorldCollider::CheckLineCollisions({10, 0}, {10, 0.001f}));
}

} // namespace
