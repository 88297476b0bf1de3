/*
 * Advances the game's frame clocks and answers for those that can follow real time instead.
 * BeginFrame moves the scaled and unscaled clocks once a frame, then NextFixedStep lets fixed time
 * catch up with scaled time. Until FollowRealClock switches them, realtime and UTC are derived
 * from the unscaled frame clock.
 */
#include "engine/scene/time.h"

#include "engine/base/log.h"

namespace engine {

namespace {

using std::chrono::steady_clock;
using std::chrono::system_clock;

/// After a hitch, the game slows down rather than jumps.
constexpr float MaxDeltaTime = 1.0f / 3.0f;

/// The clocks that do not move with the frames.
struct Clocks {
    bool Real = false;
    steady_clock::time_point SteadyStart = steady_clock::now();
    system_clock::time_point UtcStart = system_clock::now();
    system_clock::duration UtcOffset{};
};

Clocks& GetClocks() {
    static Clocks clocks;
    return clocks;
}

} // namespace

void Time::SetFixedDeltaTime(float seconds) {
    // The floor keeps the step above zero, as NextFixedStep would otherwise never catch up; NaN
    // also ends up at the floor.
    detail::s_FrameClocks.FixedDelta = std::max(0.0001f, seconds);
}

void Time::SetTimeScale(float scale) {
    // The negated comparison also catches NaN, for which `scale < 0` would be false.
    if (!(scale >= 0) || std::isinf(scale)) return Log::Error(fmt::format("{} is not a time scale", scale));
    detail::s_FrameClocks.Scale = scale;
}

double Time::RealtimeSinceStartup() {
    const Clocks& clocks = GetClocks();
    if (!clocks.Real) return detail::s_FrameClocks.UnscaledElapsed;
    return std::chrono::duration<double>(steady_clock::now() - clocks.SteadyStart).count();
}

double Time::MeasuringSeconds() {
    return std::chrono::duration<double>(steady_clock::now().time_since_epoch()).count();
}

system_clock::time_point Time::UtcNow() {
    const Clocks& clocks = GetClocks();
    if (clocks.Real) return system_clock::now() + clocks.UtcOffset;
    const auto stepped =
        std::chrono::round<std::chrono::microseconds>(std::chrono::duration<double>(Time::UnscaledElapsed()));
    return clocks.UtcStart + stepped + clocks.UtcOffset;
}

void Time::SetUtcNow(system_clock::time_point now) {
    // UtcNow already includes the old offset, so only the difference is added.
    GetClocks().UtcOffset += now - UtcNow();
}

void Time::FollowRealClock() {
    GetClocks().Real = true;
}

bool Time::FollowsRealClock() {
    return GetClocks().Real;
}

void Time::BeginFrame(float realSeconds) {
    detail::FrameClocks& clocks = detail::s_FrameClocks;
    ++clocks.Frame;
    clocks.UnscaledDelta = realSeconds;
    clocks.UnscaledElapsed += realSeconds;
    // A 2 s hitch at scale 0.5 gives a delta of 1/6 s, while the unscaled clocks take the full 2
    // s.
    clocks.Delta = std::min(realSeconds, MaxDeltaTime) * clocks.Scale;
    clocks.Elapsed += clocks.Delta;
}

bool Time::NextFixedStep() {
    detail::FrameClocks& clocks = detail::s_FrameClocks;
    // With 0.05 s elapsed and a 0.02 s step, two steps run and 0.01 s waits for later frames. The
    // call that returns false also switches DeltaTime back to the frame's delta.
    clocks.InFixedStep = clocks.FixedElapsed + clocks.FixedDelta <= clocks.Elapsed + 1e-6;
    if (clocks.InFixedStep) clocks.FixedElapsed += clocks.FixedDelta;
    return clocks.InFixedStep;
}

} // namespace engine
