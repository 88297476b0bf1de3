/*
 * Feeds touches into the swipe recorder and checks that its four slots are reused in turn, the
 * oldest gesture giving way to the one being recorded.
 */
#include "debug/playtesting/swipe_debug_data.h"

#include "support/engine_test.h"

using SwipeDebugDataTest = EngineTest;

TEST_F(SwipeDebugDataTest, FourSlotsHoldTheLastThreeGesturesAndTheOneBeingRecorded) {
    EXPECT_TRUE(SwipeDebugData::GetPoints().empty());
    const Gesture ends[] = {Gesture::Tap, Gesture::Flick, Gesture::HoldEnd, Gesture::None};
    for (int touch = 0; touch < 4; ++touch) {
        // Touch n adds n + 1 points at x = n, so the slots can be told apart by their number of
        // points.
        for (int point = 0; point <= touch; ++point) SwipeDebugData::Add({static_cast<float>(touch), 0});
        SwipeDebugData::EndGesture(ends[touch]);
    }
    SwipeDebugData::Add({9, 9});

    const auto& slots = SwipeDebugData::GetPoints();
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(SwipeDebugData::CurrentGesture(), 0);
    ASSERT_EQ(slots[0].points.size(), 1u); // the fifth touch took the first slot back
    EXPECT_EQ(slots[0].points[0].position, Vector2(9, 9));
    EXPECT_EQ(slots[0].gesture, Gesture::None);
    EXPECT_EQ(slots[1].gesture, Gesture::Flick);
    ASSERT_EQ(slots[3].points.size(), 4u);
    // Frames count from 0 within a gesture, so the fourth point has frame 3.
    EXPECT_EQ(slots[3].points[3].frame, 3);
    EXPECT_EQ(slots[3].points[3].gesture, 3);
}
