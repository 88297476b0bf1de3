/*
 * Feeds injected touches, keys and back presses to the input queue and reads what each frame shows
 * of them. Injected events become visible at the next step, and a finger shows one phase per
 * frame, so a burst is spread over several frames. The tests step until the queue has run dry, to
 * prove that nothing is lost, merged or repeated.
 */
#include "engine/input/input.h"

#include "support/engine_test.h"

using namespace engine;
using enum TouchPhase;

namespace {

class InputTest : public EngineTest {
protected:
    // Steps first, so the phases returned are those of the new frame, in the order that Touches
    // lists the fingers.
    static std::vector<TouchPhase> NextPhases() {
        Step();
        std::vector<TouchPhase> phases;
        for (const Touch& touch : Input::Touches()) phases.push_back(touch.Phase);
        return phases;
    }
};

TEST_F(InputTest, AGestureWithinOneFrameShowsEveryPhase) {
    Input::InjectTouchDown({10, 10});
    Input::InjectTouchMove({15, 10});
    Input::InjectTouchMove({30, 10});
    Input::InjectTouchUp({30, 10});
    Input::InjectTap({50, 50});

    EXPECT_EQ(NextPhases(), std::vector{Began});
    EXPECT_EQ(Input::PointerPosition(), Vector2(10, 10));
    EXPECT_EQ(NextPhases(), std::vector{Moved});
    // Both moves fold into one frame: from 10 by way of 15 to 30 gives a delta of 20.
    EXPECT_EQ(Input::GetTouch(0).DeltaPosition, Vector2(20, 0));
    for (const TouchPhase phase : {Ended, Began, Ended}) EXPECT_EQ(NextPhases(), std::vector{phase});
    EXPECT_TRUE(NextPhases().empty());
}

TEST_F(InputTest, LosingTheFocusCancelsEveryFingerAndKey) {
    Input::InjectTouchDown({1, 1}, 0);
    Input::InjectTouchDown({2, 2}, 7);
    Input::InjectKey(Key::Left, true);
    EXPECT_EQ(NextPhases(), (std::vector{Began, Began}));
    EXPECT_EQ(NextPhases(), (std::vector{Stationary, Stationary}));

    Input::InjectCancel();
    // The finger was cancelled already, so its late release must add no phase; the empty frame at
    // the end shows that.
    Input::InjectTouchUp({1, 1}, 0);

    EXPECT_EQ(NextPhases(), (std::vector{Canceled, Canceled}));
    EXPECT_FALSE(Input::IsKeyHeld(Key::Left));
    EXPECT_TRUE(NextPhases().empty());
}

TEST_F(InputTest, EachBackPressCountsInExactlyOneFrame) {
    Input::InjectBack();
    Input::InjectBack();

    int presses = 0;
    // Six frames are more than two presses need, so a press that was reported twice would show in
    // the sum.
    for (int frame = 0; frame < 6; ++frame) {
        Step();
        presses += Input::WasBackPressed();
    }

    EXPECT_EQ(presses, 2);
}

} // namespace
