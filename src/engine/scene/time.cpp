#include "engine/scene/time.h"

#include "engine/base/log.h"

namespace engine {

namespace {

using std::chrono::steady_clock;
using std::chrono::system_clock;

/// After a hitch, the game slows down rather than jumps.
constexpr float MaxDeltaTime = 1.0f / 3.0f;

struct Clocks {
    float Delta = 0;
    float UnscaledDelta = 0;
    float FixedDelta = 0.02f;
    float Scale = 1;
    double Elapsed = 0;
    double UnscaledElapsed = 0;
    double FixedElapsed = 0;
    bool InFixedStep = false;
    int Frame = 0;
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

float Time::DeltaTime() {
    const Clocks& clocks = GetClocks();
    return clocks.InFixedStep ? clocks.FixedDelta : clocks.Delta;
}

float Time::UnscaledDeltaTime() {
    return GetClocks().UnscaledDelta;
}

float Time::FixedDeltaTime() {
    return GetClocks().FixedDelta;
}

void Time::SetFixedDeltaTime(float seconds) {
    GetClocks().FixedDelta = std::max(0.0001f, seconds);
}

float Time::TimeScale() {
    return GetClocks().Scale;
}

void Time::SetTimeScale(float scale) {
    if (!(scale >= 0) || std::isinf(scale)) return Log::Error(fmt::format("{} is not a time scale", scale));
    GetClocks().Scale = scale;
}

double Time::Elapsed() {
    return GetClocks().Elapsed;
}

double Time::UnscaledElapsed() {
    return GetClocks().UnscaledElapsed;
}

double Time::RealtimeSinceStartup() {
    const Clocks& clocks = GetClocks();
    if (!clocks.Real) return clocks.UnscaledElapsed;
    return std::chrono::duration<double>(steady_clock::now() - clocks.SteadyStart).count();
}

double Time::MeasuringSeconds() {
    return std::chrono::duration<double>(steady_clock::now().time_since_epoch()).count();
}

int Time::FrameCount() {
    return GetClocks().Frame;
}

system_clock::time_point Time::UtcNow() {
    const Clocks& clocks = GetClocks();
    if (clocks.Real) return system_clock::now() + clocks.UtcOffset;
    const auto stepped =
        std::chrono::round<std::chrono::microseconds>(std::chrono::duration<double>(clocks.UnscaledElapsed));
    return clocks.UtcStart + stepped + clocks.UtcOffset;
}

void Time::SetUtcNow(system_clock::time_point now) {
    GetClocks().UtcOffset += now - UtcNow();
}

void Time::FollowRealClock() {
    GetClocks().Real = true;
}

bool Time::FollowsRealClock() {
    return GetClocks().Real;
}

void Time::BeginFrame(float realSeconds) {
    Clocks& clocks = GetClocks();
    ++clocks.Frame;
    clocks.UnscaledDelta = realSeconds;
    clocks.UnscaledElapsed += realSeconds;
    clocks.Delta = std::min(realSeconds, MaxDeltaTime) * clocks.Scale;
    clocks.Elapsed += clocks.Delta;
}

bool Time::NextFixedStep() {
    Clocks& clocks = GetClocks();
    clocks.InFixedStep = clocks.FixedElapsed + clocks.FixedDelta <= clocks.Elapsed + 1e-6;
    if (clocks.InFixedStep) clocks.FixedElapsed += clocks.FixedDelta;
    return clocks.InFixedStep;
}

} // namespace engine
