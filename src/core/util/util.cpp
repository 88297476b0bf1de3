/*
 * Converts and formats single numbers: trigonometry in degrees, rounding, wrapping into a range,
 * and text for numbers and bytes. The functions keep no state of their own. `NumberToWords` builds
 * its text by calling itself on smaller parts of the number.
 */
#include "core/util/util.h"

#include "core/build_config.h"
#include "engine/base/math.h"
#include "engine/base/random.h"

namespace Core::Util {

bool IsRelease() {
    return BuildConfig::Current().IsRelease;
}

float Cos(float degrees) {
    return std::cos(degrees * engine::Deg2Rad);
}

float Sin(float degrees) {
    return std::sin(degrees * engine::Deg2Rad);
}

float Tan(float degrees) {
    return std::tan(degrees * engine::Deg2Rad);
}

float ACos(float cos) {
    // Rounding can leave a computed cosine just above 1, for which `std::acos` would give NaN.
    return std::acos(engine::Clamp(cos, -1, 1)) * engine::Rad2Deg;
}

float ASin(float sin) {
    return std::asin(engine::Clamp(sin, -1, 1)) * engine::Rad2Deg;
}

float ATan(float tan) {
    return std::atan(tan) * engine::Rad2Deg;
}

int SecondsToFrames(float seconds) {
    return engine::RoundToInt(FPS30 * seconds);
}

int FloatToInt(float value) {
    return engine::RoundToInt(DECIMAL_PLACES * value);
}

float Mod(float a, float n) {
    // Flooring the quotient is what gives the result the sign of `n`: for -1 and 3 the floor is
    // -1, so the result is -1 + 3 = 2.
    return n == 0 ? a : a - std::floor(a / n) * n;
}

int Mod(int a, int n) {
    return n == 0 ? a : engine::FloorMod(a, n);
}

int Loop(int value, int min, int max, int maxIterations) {
    // Both bounds belong to the range, hence the 1. For 0 to 9 the span is 10, so 12 becomes 2 and
    // -3 becomes 7; with a single iteration 25 stops at 15, still outside.
    const int span = engine::WrapAdd(engine::WrapSub(max, min), 1);
    for (int i = 0; i < maxIterations && (value < min || value > max); ++i) {
        value = value < min ? engine::WrapAdd(value, span) : engine::WrapSub(value, span);
    }
    return value;
}

float TruncateDecimalPlaces(float value, int places) {
    float factor = 1;
    for (int i = 0; i < places; ++i) factor *= 10;
    // For one place, 1.25 gives 1.2 but -1.25 gives -1.3.
    return std::floor(value * factor) / factor;
}

bool CoinFlip() {
    return engine::Random::Range(0, 2) == 1;
}

std::string NumberToRomanNumerals(int number) {
    static constexpr const char* hundreds[] = {"", "c", "cc", "ccc", "cd", "d", "dc", "dcc", "dccc", "cm"};
    static constexpr const char* tens[] = {"", "x", "xx", "xxx", "xl", "l", "lx", "lxx", "lxxx", "xc"};
    static constexpr const char* ones[] = {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix"};
    if (number <= 0) return {};
    // 1994 gives m, cm, xc and iv. Thousands simply repeat the m, so 4000 is mmmm.
    return std::string(number / 1000, 'm') + hundreds[number / 100 % 10] + tens[number / 10 % 10] + ones[number % 10];
}

std::string NumberToWords(int number) {
    static constexpr const char* units[] = {
        "zero", "one",    "two",    "three",    "four",     "five",    "six",     "seven",     "eight",    "nine",
        "ten",  "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static constexpr const char* tens[] = {"zero",  "ten",   "twenty",  "thirty", "forty",
                                           "fifty", "sixty", "seventy", "eighty", "ninety"};
    static constexpr std::pair<int, const char*> scales[] = {
        {1'000'000, " million "}, {1000, " thousand "}, {100, " hundred "}};

    if (number == 0) return units[0];
    if (number == INT32_MIN) throw engine::OutOfRangeException("The number's negation overflows");
    if (number < 0) return "minus " + NumberToWords(-number);

    std::string words;
    // Each scale takes its quotient in words and leaves the remainder to the next: 1234 is "one
    // thousand ", "two hundred ", then 34. There is no larger scale than a million, so 2147
    // million is spelled as "two thousand one hundred and forty-seven million".
    for (const auto& [size, name] : scales) {
        if (number >= size) words += NumberToWords(number / size) + name;
        number %= size;
    }
    if (number == 0) return words;
    // Joins the part below 100 to what precedes it: 1005 is "one thousand and five".
    if (!words.empty()) words += "and ";
    if (number < 20) return words + units[number];
    words += tens[number / 10];
    return number % 10 == 0 ? words : words + "-" + units[number % 10];
}

std::string FormatNumber(int64_t number) {
    return engine::ToString(number, "N0", SPACE_SEPARATED_NUMBER_FORMAT);
}

std::string FormatNumber(int32_t number) {
    // The widening selects the 64-bit overload; passing `number` unchanged would call this
    // function again without end.
    return FormatNumber(int64_t{number});
}

std::string FormatNumber(float number, int places) {
    return engine::ToString(number, Concat("N", places), SPACE_SEPARATED_NUMBER_FORMAT);
}

std::string BytesToString(std::span<const uint8_t> bytes) {
    std::string text;
    for (const uint8_t byte : bytes) text += engine::ToString(byte, "x2");
    return text;
}

} // namespace Core::Util
