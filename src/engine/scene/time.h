#pragma once

#include <chrono>

namespace engine {

/// Every clock of the game. Until `FollowRealClock` is called, as only a windowed host does, all of them move only
/// when a frame is stepped.
class Time {
public:
    /// Scaled, and at most a third of a second before scaling. During fixed steps it is the fixed step.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    /// Takes effect in the next frame. A negative or NaN scale is logged and ignored.
    static void SetTimeScale(float scale);

    /// Scaled seconds from the start of the program to the start of this frame.
    static double Elapsed();
    static double UnscaledElapsed();
    static double RealtimeSinceStartup();
    /// The machine's steady clock, even where the others follow the frames: for reporting how long work took, never
    /// for what the game does.
    static double MeasuringSeconds();
    static int FrameCount();

    /// The device's own clock.
    static std::chrono::system_clock::time_point UtcNow();
    /// Acts as if the user had set the device's clock.
    static void SetUtcNow(std::chrono::system_clock::time_point now);
    static void FollowRealClock();
    static bool FollowsRealClock();

private:
    friend class FrameLoop;

    static void BeginFrame(float realSeconds);
    /// True while another fixed step is due.
    static bool NextFixedStep();
};

} // namespace engine
