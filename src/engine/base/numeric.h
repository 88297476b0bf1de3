#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

// Integer arithmetic and conversions that are defined for every input.
namespace engine {

template <std::integral T>
constexpr T WrapAdd(T a, std::type_identity_t<T> b) {
    T result;
    __builtin_add_overflow(a, b, &result);
    return result;
}
template <std::integral T>
constexpr T WrapSub(T a, std::type_identity_t<T> b) {
    T result;
    __builtin_sub_overflow(a, b, &result);
    return result;
}
template <std::integral T>
constexpr T WrapMul(T a, std::type_identity_t<T> b) {
    T result;
    __builtin_mul_overflow(a, b, &result);
    return result;
}

template <std::integral T>
constexpr T SaturatingAdd(T a, std::type_identity_t<T> b) {
    T result;
    if (!__builtin_add_overflow(a, b, &result)) return result;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

/// The nearest value that `To` can hold. A fraction is cut off, and NaN gives 0.
template <std::integral To, class From>
constexpr To Saturate(From value) {
    constexpr To min = std::numeric_limits<To>::min();
    constexpr To max = std::numeric_limits<To>::max();
    if constexpr (std::is_floating_point_v<From>) {
        if (value != value) return 0;
        return value <= static_cast<From>(min) ? min : value >= static_cast<From>(max) ? max : static_cast<To>(value);
    } else {
        return std::cmp_less(value, min) ? min : std::cmp_greater(value, max) ? max : static_cast<To>(value);
    }
}

/// Halves go to the even neighbour.
template <std::floating_point T>
T RoundToEven(T value) {
    return std::nearbyint(value);
}

/// Towards zero. Like all conversions below it saturates, and gives 0 for NaN.
constexpr int32_t ToInt(double value) {
    return Saturate<int32_t>(value);
}
constexpr int64_t ToInt64(double value) {
    return Saturate<int64_t>(value);
}
inline int32_t FloorToInt(double value) {
    return ToInt(std::floor(value));
}
inline int32_t CeilToInt(double value) {
    return ToInt(std::ceil(value));
}
/// Halves go to the even neighbour.
inline int32_t RoundToInt(double value) {
    return ToInt(RoundToEven(value));
}
inline int64_t RoundToInt64(double value) {
    return ToInt64(RoundToEven(value));
}

namespace detail {
[[noreturn]] void ThrowDivisionByZero();
}

/// `a / b` for a divisor that comes from data: throws `ArgumentException` when it is zero.
template <std::signed_integral T>
constexpr T Divide(T a, std::type_identity_t<T> b) {
    if (b == 0) detail::ThrowDivisionByZero();
    return b == -1 ? WrapSub(T{0}, a) : a / b;
}
/// `a % b`, checked in the same way.
template <std::signed_integral T>
constexpr T Remainder(T a, std::type_identity_t<T> b) {
    if (b == 0) detail::ThrowDivisionByZero();
    return b == -1 ? 0 : a % b;
}
/// The remainder with the sign of the divisor, checked in the same way.
template <std::signed_integral T>
constexpr T FloorMod(T a, std::type_identity_t<T> b) {
    const T rest = Remainder(a, b);
    return rest != 0 && (rest < 0) != (b < 0) ? rest + b : rest;
}

/// A ratio from data as the decimal that it was written as: the shortest text that reads back as the same value. The
/// float 0.7f lies a little below 0.7, but ten times it is seven here. Values of more than nine decimals are rounded
/// to nine; the magnitude is kept below 10^9.
class DecimalRatio {
public:
    explicit DecimalRatio(double value);
    explicit DecimalRatio(float value);

    /// The largest integer not above `count` times the ratio, saturated to 32 bits.
    int32_t FloorTimes(int64_t count) const;
    /// The smallest integer not below `count` divided by the ratio, saturated to 32 bits. A ratio of zero throws
    /// `ArgumentException`.
    int32_t CeilDividing(int64_t count) const;

private:
    void Read(const char* text, const char* end);

    int64_t m_Numerator = 0;
    int64_t m_Denominator = 1;
};

} // namespace engine
