#pragma once

#include <cmath>
#include <type_traits>
#include <vector>

/// Minimum, maximum and clamp for anything that compares with itself. On a tie the first one wins.
namespace MathUtil {

/// Negative, zero or positive. NaN is below every number and equal to itself. A class may have a `CompareTo`, and
/// an empty reference to one comes first.
template <class T>
int Compare(const T& a, const T& b) {
    if constexpr (requires { a.CompareTo(b); }) {
        return a.CompareTo(b);
    } else if constexpr (requires { a->CompareTo(b); }) {
        return a && b ? a->CompareTo(b) : static_cast<bool>(a) - static_cast<bool>(b);
    } else {
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isnan(a) || std::isnan(b)) return std::isnan(b) - std::isnan(a);
        }
        return a < b ? -1 : b < a;
    }
}

template <class T>
T Min(const T& a, const std::type_identity_t<T>& b) {
    return Compare(b, a) < 0 ? b : a;
}

template <class T>
T Max(const T& a, const std::type_identity_t<T>& b) {
    return Compare(b, a) > 0 ? b : a;
}

/// The scans give the type's default for an empty list.
template <class T>
T MinInternal(const std::vector<T>& values) {
    T least = values.empty() ? T() : values.front();
    for (const T& value : values) least = Min(least, value);
    return least;
}

template <class T>
T MaxInternal(const std::vector<T>& values) {
    T greatest = values.empty() ? T() : values.front();
    for (const T& value : values) greatest = Max(greatest, value);
    return greatest;
}

template <class T>
T Min(const std::vector<T>& values) {
    return MinInternal(values);
}

template <class T>
T Max(const std::vector<T>& values) {
    return MaxInternal(values);
}

/// The lower bound is tested first.
template <class T>
T Clamp(const T& value, const std::type_identity_t<T>& min, const std::type_identity_t<T>& max) {
    return Compare(value, min) < 0 ? min : Min(value, max);
}

/// Not clamped, and not finite when the old range has no length.
constexpr float ConvertRange(float value, float oldMin, float oldMax, float newMin, float newMax) {
    return (value - oldMin) * (newMax - newMin) / (oldMax - oldMin) + newMin;
}

} // namespace MathUtil
