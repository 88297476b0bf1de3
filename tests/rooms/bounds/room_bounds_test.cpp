#include "rooms/bounds/room_bounds.h"
#include "rooms/encounters/room_layout_data.h"
#include "support/engine_test.h"

namespace {

using RoomBoundsTest = EngineTest;

Ref<RoomBounds> Bounds(float width, float length, float doorDepth = 0) {
    RoomLayoutData layout;
    layout.SetRoomDimensions({width, length});
    DoorDimensions door;
    door.m_DoorOffset.z = doorDepth;
    const auto bounds = New<RoomBounds>();
    bounds->Initialize(layout, door);
    return bounds;
}

TEST_F(RoomBoundsTest, RoundsTheSizeAndReachesIntoTheDoor) {
    const auto bounds = Bounds(11, 21.4f, 2);
    EXPECT_EQ(bounds->Width(), 11);
    EXPECT_EQ(bounds->Length(), 21);
    EXPECT_FLOAT_EQ(bounds->Bounds().height, 21.4f);
    EXPECT_FLOAT_EQ(bounds->ProjectileBounds().YMin(), bounds->Bounds().YMin());
    EXPECT_FLOAT_EQ(bounds->ProjectileBounds().YMax(), bounds->Bounds().YMax() + 2);
    EXPECT_EQ(bounds->North(), Vector3(0, 0, 10.5f));
    EXPECT_EQ(bounds->DoorPosition(), Vector3(0, 0, 12.5f));
    EXPECT_EQ(bounds->DoorCenter(), Vector3(0, 3, 12.5f));
    // Half the door wide, then the anchor's own offset; up to the door's top corner, then above it.
    EXPECT_EQ(bounds->DoorEastAnchor(), Vector3(2.5f, 5.5f, 12.5f));
    EXPECT_EQ(bounds->DoorWestAnchor(), Vector3(-2.5f, 5.5f, 12.5f));
}

TEST_F(RoomBoundsTest, PointsOnTheShrunkenEdgeAreInside) {
    const auto bounds = Bounds(9, 12);
    EXPECT_TRUE(bounds->IsPointInRoom({4.5f, 0}, 0));
    EXPECT_FALSE(bounds->IsPointInRoom({4.5f, 0}, 0.1f));
    EXPECT_TRUE(bounds->IsPointInRoom({0, -5.9f}, 0.1f));
    EXPECT_FALSE(bounds->IsPointInRoom({0, 6.01f}, 0));
}

TEST_F(RoomBoundsTest, ChecksMovesAgainstTheEdges) {
    struct Case {
        float length;
        Vector2 position;
        Vector2 direction;
        float moveLength;
        bool hit;
        float distance;
    };
    const Case cases[] = {
        {10, {0, 0}, {1, 0}, 10, true, 4.5f},         // the side wall comes first
        {4, {0, 0}, {1, 0}, 10, true, 4.5f},          // a short room changes nothing across it
        {10, {0, 0}, {1, 0}, 4, false, -1},           // the move ends before the wall
        {10, {0, 0}, {0, 1}, 10, true, 4.5f},         // along z the end wall is the hit
        {10, {0, 0}, {0, -1}, 10, true, 4.5f},        // and the south one going back
        {10, {3, 3}, {0.6f, 0.8f}, 10, true, 1.875f}, // the end wall is nearer than the side
        {10, {9, 0}, {1, 0}, 10, true, 0},            // starting outside is a hit at once
        {10, {4.5f, 0}, {0, 1}, 10, true, 4.5f},      // on the side line, moving along it
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.position.x << "," << test.position.y << " towards " << test.direction.x
                                        << "," << test.direction.y);
        const auto bounds = Bounds(10, test.length);
        float distance = 99;
        EXPECT_EQ(bounds->CheckBoundsCollision(test.direction, test.moveLength, test.position, 0.5f, distance),
                  test.hit);
        EXPECT_NEAR(distance, test.distance, 1e-5f);
    }
}

TEST_F(RoomBoundsTest, ARayAlongALineNeverMeetsIt) {
    EXPECT_EQ(RoomBounds::LinePlane({0, 0}, {1, 0}, {0, 3}, {0, -1}), 0);
    EXPECT_FLOAT_EQ(RoomBounds::LinePlane({0, 0}, {0, 1}, {0, 3}, {0, -1}), 3);
}

TEST_F(RoomBoundsTest, PicksPositionsInsideTheRoom) {
    const auto bounds = Bounds(4, 6);
    for (int draw = 0; draw < 50; ++draw) EXPECT_TRUE(bounds->IsPointInRoom(bounds->GetPosInRoom(0.5f), 0.5f));
}

TEST_F(RoomBoundsTest, KeepsRoomsBetweenOneAndAHundredUnits) {
    EXPECT_EQ(Bounds(0, 300)->Width(), 1);
    EXPECT_EQ(Bounds(0, 300)->Length(), 100);
    EXPECT_EQ(Bounds(std::nanf(""), 5)->Width(), 1);
}

} // namespace
