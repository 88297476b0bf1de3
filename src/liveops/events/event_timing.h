#pragma once

#include <cstdint>
#include <string>

#include "core/util/timers.h"

struct EventStateServer;
class EventScheduleData;

/// Where an event stands on its four moments. Each moment belongs to the later phase.
enum class EventPhase : int32_t { None = 0, Pre = 1, Main = 2, Post = 3, Ended = 4 };

namespace EventPhaseExtensions {
/// Pre, Main or Post.
bool IsActive(EventPhase phase);
bool IsMainOrPost(EventPhase phase);
} // namespace EventPhaseExtensions

/// An event's four moments, in whole seconds since 1970 UTC. The wire carries them as signed 32-bit numbers; they are
/// widened with their sign and kept 64-bit here.
struct EventTiming {
    /// Any real clock reading falls into its Ended phase.
    static const EventTiming INVALID;

    EventTiming() = default;
    EventTiming(int64_t pre, int64_t start, int64_t end, int64_t post)
        : m_PreTime(pre), m_StartTime(start), m_EndTime(end), m_PostTime(post) {}
    explicit EventTiming(const EventStateServer& state);
    explicit EventTiming(const EventScheduleData& schedule);

    int64_t PreTime() const { return m_PreTime; }
    int64_t StartTime() const { return m_StartTime; }
    int64_t EndTime() const { return m_EndTime; }
    int64_t PostTime() const { return m_PostTime; }

    EventPhase GetPhase(int64_t time) const;
    EventPhase CurrentPhase() const;
    float TimeUntilPre() const;
    float TimeUntilActive() const;
    float TimeUntilPost() const;
    float TimeUntilEnd() const;
    float TimeElapsedSinceActive() const;
    float CurrentTimeRemaining() const;
    TimeRange PreRange() const { return {m_PreTime, m_StartTime}; }
    TimeRange MainRange() const { return {m_StartTime, m_EndTime}; }
    TimeRange PostRange() const { return {m_EndTime, m_PostTime}; }
    /// Whether the other timing's start or post end lies within this one's start to post end, both ends included.
    bool MainOrPostPhaseOverlaps(const EventTiming& other) const;
    std::string ToString() const;

    bool operator==(const EventTiming&) const = default;

private:
    int64_t m_PreTime = 0;
    int64_t m_StartTime = 0;
    int64_t m_EndTime = 0;
    int64_t m_PostTime = 0;
};
