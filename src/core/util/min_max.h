#pragma once

#include <limits>
#include <string>

#include "engine/base/object.h"

/// Two ends of a range, which are never reordered. Content writes it as `[min, max]`, or as one number for both.
class MinMax {
    QUOR_TYPE(MinMax);

public:
    constexpr MinMax() = default;
    constexpr explicit MinMax(float value) : MinMax(value, value) {}
    constexpr MinMax(float min, float max) : m_Min(min), m_Max(max) {}

    static const MinMax MinValue, MaxValue, FullRange, Zero, One;

    /// Both ends included.
    static float RandomValue(MinMax range);
    /// The ends are cut to integers, and the upper one is excluded.
    static int RandomValueAsInt(MinMax range);

    constexpr float Min() const { return m_Min; }
    constexpr float Max() const { return m_Max; }
    /// "1 - 3", or the lower end alone where the upper one is not above it.
    std::string ToString() const;

    constexpr MinMax operator+(MinMax o) const { return {m_Min + o.m_Min, m_Max + o.m_Max}; }
    constexpr MinMax operator-(MinMax o) const { return {m_Min - o.m_Min, m_Max - o.m_Max}; }
    constexpr MinMax operator*(MinMax o) const { return {m_Min * o.m_Min, m_Max * o.m_Max}; }
    constexpr MinMax operator/(MinMax o) const { return {m_Min / o.m_Min, m_Max / o.m_Max}; }
    bool operator==(const MinMax&) const = default;

private:
    float m_Min = 0;
    float m_Max = 0;
};

inline constexpr MinMax MinMax::MinValue{std::numeric_limits<float>::lowest()};
inline constexpr MinMax MinMax::MaxValue{std::numeric_limits<float>::max()};
inline constexpr MinMax MinMax::FullRange{MinValue.Min(), MaxValue.Max()};
inline constexpr MinMax MinMax::Zero{0};
inline constexpr MinMax MinMax::One{1};
