#pragma once

#include <cstdint>

/// An interval of integers with both ends included.
struct Range {
    /// Refuses `max` below `min` with an out-of-range error naming "min".
    Range(int32_t min, int32_t max);

    bool IsInRange(int32_t value) const { return Min <= value && value <= Max; }

    int32_t Min = 0;
    int32_t Max = 0;
};
