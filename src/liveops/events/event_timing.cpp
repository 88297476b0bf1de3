/*
 * Turns an event's four moments into phases, countdowns and an overlap test. GetPhase does the
 * comparing; CurrentPhase feeds it the UTC clock, and CurrentTimeRemaining and ToString choose
 * their countdown by the answer. The clock is read again for the countdown, so the two readings
 * can fall on either side of a moment, in which case the clamped countdown is 0.
 */
#include "liveops/events/event_timing.h"

#include <algorithm>

#include "core/time/chrono.h"
#include "engine/base/format.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "liveops/events/event_commands.h"
#include "liveops/events/event_schedule_data.h"
#include "ui/util/core_ui_util.h"

QUOR_ENUM(EventPhase, None, Pre, Main, Post, Ended);

const EventTiming EventTiming::INVALID{0, 1, 2, 3};

namespace {

// Subtracts in 64 bits before converting: a float cannot hold present-day timestamps to the
// second, but it can hold the difference. A moment already past gives 0.
float SecondsUntil(int64_t moment, int64_t now) {
    return std::max(static_cast<float>(moment - now), 0.0f);
}

} // namespace

bool EventPhaseExtensions::IsActive(EventPhase phase) {
    return phase == EventPhase::Pre || phase == EventPhase::Main || phase == EventPhase::Post;
}

bool EventPhaseExtensions::IsMainOrPost(EventPhase phase) {
    return phase == EventPhase::Main || phase == EventPhase::Post;
}

// The order is pre, start, end, post. All four are plain integers, so a swapped pair would still
// compile.
EventTiming::EventTiming(const EventStateServer& state)
    : EventTiming(state.pre_ts, state.start_ts, state.end_ts, state.post_ts) {}

EventTiming::EventTiming(const EventScheduleData& schedule) : EventTiming(schedule.GetTiming()) {}

// Expects ascending moments. With 100, 200, 300 and 400, time 199 is Pre, 200 is Main and 400 is
// Ended; two equal neighbouring moments leave the phase between them empty.
EventPhase EventTiming::GetPhase(int64_t time) const {
    if (time < m_PreTime) return EventPhase::None;
    if (time < m_StartTime) return EventPhase::Pre;
    if (time < m_EndTime) return EventPhase::Main;
    if (time < m_PostTime) return EventPhase::Post;
    return EventPhase::Ended;
}

EventPhase EventTiming::CurrentPhase() const {
    return GetPhase(Chrono::UtcNowTimestamp());
}

float EventTiming::TimeUntilPre() const {
    return SecondsUntil(m_PreTime, Chrono::UtcNowTimestamp());
}

float EventTiming::TimeUntilActive() const {
    return SecondsUntil(m_StartTime, Chrono::UtcNowTimestamp());
}

// Post begins when Main ends, hence m_EndTime here, while TimeUntilEnd counts to m_PostTime.
float EventTiming::TimeUntilPost() const {
    return SecondsUntil(m_EndTime, Chrono::UtcNowTimestamp());
}

float EventTiming::TimeUntilEnd() const {
    return SecondsUntil(m_PostTime, Chrono::UtcNowTimestamp());
}

// Zero before the start, and it keeps growing after the event has ended.
float EventTiming::TimeElapsedSinceActive() const {
    return std::max(static_cast<float>(Chrono::UtcNowTimestamp() - m_StartTime), 0.0f);
}

float EventTiming::CurrentTimeRemaining() const {
    switch (CurrentPhase()) {
        case EventPhase::None: return TimeUntilPre();
        case EventPhase::Pre: return TimeUntilActive();
        case EventPhase::Main: return TimeUntilPost();
        case EventPhase::Post: return TimeUntilEnd();
        case EventPhase::Ended: return 0;
    }
    return 0;
}

bool EventTiming::MainOrPostPhaseOverlaps(const EventTiming& other) const {
    const auto within = [this](int64_t moment) { return m_StartTime <= moment && moment <= m_PostTime; };
    return within(other.m_StartTime) || within(other.m_PostTime);
}

std::string EventTiming::ToString() const {
    const EventPhase phase = CurrentPhase();
    const std::string name(engine::EnumName(phase));
    switch (phase) {
        case EventPhase::None: return Concat(name, " starts in: ", Core::UIUtil::SecondsToString(TimeUntilPre()));
        case EventPhase::Pre: return Concat(name, " remaining: ", Core::UIUtil::SecondsToString(TimeUntilActive()));
        case EventPhase::Main: return Concat(name, " remaining: ", Core::UIUtil::SecondsToString(TimeUntilPost()));
        case EventPhase::Post: return Concat(name, " remaining: ", Core::UIUtil::SecondsToString(TimeUntilEnd()));
        // The one branch that counts upwards, from the end of Post.
        case EventPhase::Ended:
            return Concat(name, " ended: ",
                          Core::UIUtil::SecondsToString(static_cast<float>(Chrono::UtcNowTimestamp() - m_PostTime)));
    }
    return name;
}
