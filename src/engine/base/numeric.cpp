/*
 * Turns floating-point ratios into exact decimal fractions and multiplies or divides counts by
 * them. The constructors print the value as its shortest text and Read makes a numerator and
 * denominator of the digits. The two queries then work in 128-bit integers and narrow only at the
 * end, so no binary rounding shifts a result across a whole number.
 */
#include "engine/base/numeric.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "engine/base/exception.h"

void engine::detail::ThrowDivisionByZero() {
    throw ArgumentException("Division by zero");
}

namespace engine {

namespace {

constexpr int MAX_DECIMALS = 9;
// Ten to the 9th with nine decimals makes a numerator of at most 10^18, which fits int64_t.
constexpr int64_t MAX_MAGNITUDE = 1'000'000'000;

int32_t Saturate128(__int128 value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

/// Rounds towards negative infinity.
__int128 FloorDivide(__int128 a, __int128 b) {
    // Division cuts towards zero, so -7 / 2 gives -3 with a remainder; the signs differ, and one
    // less is -4.
    const __int128 quotient = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

} // namespace

DecimalRatio::DecimalRatio(double value) {
    char text[64];
    // NaN and infinity keep the initial 0 / 1, a ratio of zero.
    if (!std::isfinite(value)) return;
    value = std::clamp(value, -static_cast<double>(MAX_MAGNITUDE), static_cast<double>(MAX_MAGNITUDE));
    Read(text, std::to_chars(text, std::end(text), value, std::chars_format::fixed).ptr);
}

// Widening to double first would print 0.7f as 0.69999998..., and ten times that would floor to 6.
DecimalRatio::DecimalRatio(float value) {
    char text[64];
    if (!std::isfinite(value)) return;
    value = std::clamp(value, -static_cast<float>(MAX_MAGNITUDE), static_cast<float>(MAX_MAGNITUDE));
    Read(text, std::to_chars(text, std::end(text), value, std::chars_format::fixed).ptr);
}

void DecimalRatio::Read(const char* text, const char* end) {
    const bool negative = text != end && *text == '-';
    if (negative) ++text;
    int64_t numerator = 0;
    int64_t denominator = 1;
    bool fraction = false;
    int decimals = 0;
    bool roundUp = false;
    for (const char* at = text; at != end; ++at) {
        if (*at == '.') {
            fraction = true;
            continue;
        }
        if (fraction && decimals == MAX_DECIMALS) {
            roundUp = *at >= '5';
            break;
        }
        numerator = numerator * 10 + (*at - '0');
        if (fraction) {
            denominator *= 10;
            ++decimals;
        }
    }
    // Applied before the sign, so halves round away from zero.
    if (roundUp) ++numerator;
    m_Numerator = negative ? -numerator : numerator;
    m_Denominator = denominator;
}

int32_t DecimalRatio::FloorTimes(int64_t count) const {
    // For 0.7 and a count of 10 this is 70 / 10, exactly 7.
    return Saturate128(FloorDivide(static_cast<__int128>(count) * m_Numerator, m_Denominator));
}

int32_t DecimalRatio::CeilDividing(int64_t count) const {
    if (m_Numerator == 0) detail::ThrowDivisionByZero();
    // The ceiling is the negated floor of the negated value: 8 / 0.7 floors -80 / 7 to -12 and
    // gives 12. Widening before negating keeps the lowest int64_t from overflowing.
    return Saturate128(-FloorDivide(-static_cast<__int128>(count) * m_Denominator, m_Numerator));
}

} // namespace engine
