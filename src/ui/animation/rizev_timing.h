#pragma once

#include <limits>

/// When a step starts, counted from its owner's start, and whether the owner waits for it.
struct RizevTiming {
    float m_StartTime = 0;
    bool m_WaitToFinish = true;

    /// Orders two start times. A negative one means "at the end", so it comes last.
    static constexpr int Compare(float a, float b) {
        constexpr float End = std::numeric_limits<float>::infinity();
        if (a < 0) a = End;
        if (b < 0) b = End;
        return (a > b) - (a < b);
    }
};
