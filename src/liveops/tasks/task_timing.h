#pragma once

#include <cstdint>
#include <string>

struct TaskStateServer;

/// Timing alone never gives `Paused`.
enum class TaskPhase { Paused = 0, Active = 1, Ended = 2 };

/// A task's period, in seconds since 1970 as the server gave it. A task is Active until its end, then Ended.
struct TaskTiming {
    static const TaskTiming INVALID;

    TaskTiming() = default;
    TaskTiming(int32_t start, int32_t end) : m_StartTime(start), m_EndTime(end) {}
    explicit TaskTiming(const TaskStateServer& state);

    int32_t StartTime() const { return m_StartTime; }
    int32_t EndTime() const { return m_EndTime; }
    TaskPhase CurrentPhase() const;
    TaskPhase GetPhase(int64_t time) const { return time < m_EndTime ? TaskPhase::Active : TaskPhase::Ended; }
    double TimeUntilActive() const;
    double TimeUntilEnded() const;
    double TimeElapsedSinceActive() const;
    double TimeElapsedSinceEnded() const;
    double CurrentTimeRemaining() const;
    std::string ToString() const;

    int32_t m_StartTime = 0;
    int32_t m_EndTime = 1;
};
