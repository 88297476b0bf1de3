#pragma once

namespace engine {

enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

/// How much of a frame the game would give to asynchronous loads. It is only kept: here they run whole between frames.
class BackgroundLoading {
public:
    static ThreadPriority Priority() { return s_Priority; }
    static void SetPriority(ThreadPriority priority) { s_Priority = priority; }

private:
    static inline ThreadPriority s_Priority = ThreadPriority::BelowNormal;
};

} // namespace engine
