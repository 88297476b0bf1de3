#pragma once

#include <deque>

#include "combat/enemies/promotion/promotion_random.h"

namespace test {

/// Draws that a test scripts: each `Value` and each range takes the next of its list, and counts itself. An empty
/// list gives 1 for a value (which no draw passes but a sure one) and the start for a range.
class ScriptedRandom : public IRandom {
public:
    int32_t GetRange(const Range& range) override { return GetRange(range.Min, range.Max + 1); }
    int32_t GetRange(int32_t startInclusive, int32_t) override {
        ++RangeDraws;
        if (Ranges.empty()) return startInclusive;
        const int32_t value = Ranges.front();
        Ranges.pop_front();
        return value;
    }
    float Value() override {
        ++ValueDraws;
        if (Values.empty()) return 1;
        const float value = Values.front();
        Values.pop_front();
        return value;
    }
    int Draws() const { return ValueDraws + RangeDraws; }

    std::deque<float> Values;
    std::deque<int32_t> Ranges;
    int ValueDraws = 0;
    int RangeDraws = 0;
};

} // namespace test
