#pragma once

#include <chrono>

namespace engine {

namespace detail {

/// The clocks that move with the frames. They lie here, so that reading one (hundreds of times a frame) is a load
/// rather than a call into another file.
struct FrameClocks {
    float Delta = 0;
    float UnscaledDelta = 0;
    float FixedDelta = 0.02f;
    float Scale = 1;
    double Elapsed = 0;
    double UnscaledElapsed = 0;
    double FixedElapsed = 0;
    int Frame = 0;
    bool InFixedStep = false;
};

inline constinit FrameClocks s_FrameClocks;

} // namespace detail

/// Every clock of the game. Until `FollowRealClock` is called, as only a windowed host does, all of them move only
/// when a frame is stepped.
class Time {
public:
    /// Scaled, and at most a third of a second before scaling. During fixed steps it is the fixed step.
    static float DeltaTime() {
        const detail::FrameClocks& clocks = detail::s_FrameClocks;
        return clocks.InFixedStep ? clocks.FixedDelta : clocks.Delta;
    }
    static float UnscaledDeltaTime() { return detail::s_FrameClocks.UnscaledDelta; }
    static float FixedDeltaTime() { return detail::s_FrameClocks.FixedDelta; }
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale() { return detail::s_FrameClocks.Scale; }
    /// Takes effect in the next frame. A negative or NaN scale is logged and ignored.
    static void SetTimeScale(float scale);

    /// Scaled seconds from the start of the program to the start of this frame.
    static double Elapsed() { return detail::s_FrameClocks.Elapsed; }
    static double UnscaledElapsed() { return detail::s_FrameClocks.UnscaledElapsed; }
    static double RealtimeSinceStartup();
    /// The machine's steady clock, even where the others follow the frames: for reporting how long work took, never
    /// for what the game does.
    static double MeasuringSeconds();
    static int FrameCount() { return detail::s_FrameClocks.Frame; }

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
