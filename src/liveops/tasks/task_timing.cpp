/*
 * Turns a task's start and end stamps into a phase, clamped spans in seconds and a readable text.
 * The phase, the spans and the text read the clock at each call, so two calls in a row may fall on
 * either side of the end. Phase and text depend on the end alone; the start feeds two of the
 * spans.
 */
#include "liveops/tasks/task_timing.h"

#include <algorithm>

#include "core/time/chrono.h"
#include "engine/base/format.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "liveops/tasks/task_commands.h"
#include "ui/util/core_ui_util.h"

QUOR_ENUM(TaskPhase, Paused, Active, Ended);

// Ends one second after the start of 1970, so it reads as Ended at any present time.
const TaskTiming TaskTiming::INVALID{0, 1};

namespace {

double Positive(int64_t seconds) {
    return static_cast<double>(std::max<int64_t>(seconds, 0));
}

} // namespace

TaskTiming::TaskTiming(const TaskStateServer& state) : m_StartTime(state.start_ts), m_EndTime(state.end_ts) {}

TaskPhase TaskTiming::CurrentPhase() const {
    return GetPhase(Chrono::UtcNowTimestamp());
}

double TaskTiming::TimeUntilActive() const {
    return Positive(m_StartTime - Chrono::UtcNowTimestamp());
}

double TaskTiming::TimeUntilEnded() const {
    return Positive(m_EndTime - Chrono::UtcNowTimestamp());
}

double TaskTiming::TimeElapsedSinceActive() const {
    return Positive(Chrono::UtcNowTimestamp() - m_StartTime);
}

double TaskTiming::TimeElapsedSinceEnded() const {
    return Positive(Chrono::UtcNowTimestamp() - m_EndTime);
}

// Counts down while Active but up once Ended: 90 seconds past the end gives 90, not 0.
double TaskTiming::CurrentTimeRemaining() const {
    switch (CurrentPhase()) {
        case TaskPhase::Ended: return TimeElapsedSinceEnded();
        case TaskPhase::Active: return TimeUntilEnded();
        default: return 0;
    }
}

std::string TaskTiming::ToString() const {
    const TaskPhase phase = CurrentPhase();
    const std::string name = engine::EnumName(phase);
    const auto duration = static_cast<float>(CurrentTimeRemaining());
    if (phase == TaskPhase::Ended) return Format("{0} (ended for: {1})", name, Core::UIUtil::SecondsToString(duration));
    if (phase == TaskPhase::Active)
        return Format("{0} (remaining: {1})", name, Core::UIUtil::SecondsToString(duration));
    return name;
}
