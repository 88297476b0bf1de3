/*
 * Moves a fake UTC clock, or steps frames, and checks when the various timers count, finish and
 * call back. The clock is set before Chrono is initialised, so each test starts from the same
 * moment. The Safe timers follow that clock, ManualTimer moves only by the seconds passed to
 * Update, and AutoTimer runs by itself as frames are stepped.
 */
#include "core/util/timers.h"

#include "core/time/chrono.h"
#include "engine/base/exception.h"
#include "engine/scene/time.h"
#include "support/engine_test.h"

namespace {

class TimersTest : public EngineTest {
protected:
    TimersTest() {
        SetClock(0);
        Chrono::Initialize();
    }

    // Takes the time since the fixed start, not a step forward: SetClock(3000) after
    // SetClock(1000) moves the clock by two seconds.
    static void SetClock(int milliseconds) {
        using namespace std::chrono;
        engine::Time::SetUtcNow(sys_days(2025y / 1 / 1) + std::chrono::milliseconds(milliseconds));
    }

    static inline int s_Completions = 0;
    static void CountCompletion() { ++s_Completions; }
};

TEST_F(TimersTest, SafeTimersCountSecondBoundariesWhenUpdated) {
    SetClock(900);
    SafeTimer timer(2.5f);
    SafeLongTimer longTimer(3);
    SafeStopwatch stopwatch(10);
    SetClock(1000);
    timer.Update();
    // Only 100 ms have passed, but the clock went from second 0 to second 1, so one whole second
    // is taken: 2.5 - 1 = 1.5.
    EXPECT_EQ(timer.GetRemainingTime(), 1.5f);

    SetClock(3000);
    // The clock alone does not finish the timer; the next Update takes two more seconds and does.
    EXPECT_FALSE(timer.IsDone());
    timer.Update();
    longTimer.Update();
    // Time added after the timer has run out does not revive it.
    timer.ApplyDeltaTime(100);
    EXPECT_TRUE(timer.IsDone());
    EXPECT_TRUE(longTimer.IsDone());
    EXPECT_THROW(stopwatch.Reset(-1), engine::OutOfRangeException);
    // The refused Reset left the stopwatch as it was: 10 at the start plus 3 seconds. Reading it
    // also brought it up to date, so no delta remains.
    EXPECT_EQ(stopwatch.GetUpdatedElapsedTime(), 13);
    EXPECT_EQ(stopwatch.GetUpdatedDeltaTime(), 0);
}

TEST_F(TimersTest, ARunOutMillisecondTimerCanBeExtendedUntilItIsReset) {
    SafeMilisecondsTimer timer(1000);
    SetClock(6000);
    // No Update is needed here, and time can still be added after the end: 1000 + 10000 - 6000 =
    // 5000.
    EXPECT_TRUE(timer.IsDone());
    timer.ApplyDeltaTime(10'000);
    EXPECT_EQ(timer.GetRemainingTime(), 5000);
    // After the reset the timer counts as done, and no amount of added time changes that.
    timer.ResetTimer();
    timer.ApplyDeltaTime(1e15);
    EXPECT_TRUE(timer.IsDone());
}

TEST_F(TimersTest, ManualTimerCompletesOnceAndHoldsWhilePaused) {
    ManualTimer timer(1);
    timer.Start(&CountCompletion);
    timer.Update(0.5);
    timer.Pause();
    // These five seconds are dropped, not saved up for Resume.
    timer.Update(5);
    timer.Resume();
    EXPECT_EQ(timer.SecondsRemaining(), 0.5);
    timer.Update(0.5);
    timer.Update(0.5);
    EXPECT_EQ(s_Completions, 1);
}

TEST_F(TimersTest, AutoTimerCallsBackOnceHoweverItEnds) {
    // The test keeps no reference to this timer, which must still live long enough to call back.
    New<AutoTimer>(0.1)->Start(&CountCompletion);
    StepFor(0.5f);
    EXPECT_EQ(s_Completions, 1);

    const auto early = New<AutoTimer>(0.0);
    const auto forced = New<AutoTimer>(10.0);
    // One timer's callback ends another, whose own callback must then run exactly once over the
    // three frames.
    early->Start([forced] { forced->SetComplete(); });
    forced->Start(&CountCompletion);
    Step(3);
    EXPECT_EQ(s_Completions, 2);
}

TEST_F(TimersTest, TimeRangeRefusesAnEndBeforeItsStart) {
    // The bounds are seconds since 1970: one day of 86400 and one second more.
    EXPECT_EQ(TimeRange(0, 86'401).EndString(), "1970-01-02T00:00:01");
    EXPECT_THROW(TimeRange(1, 0), engine::InvalidOperationException);
}

} // namespace
