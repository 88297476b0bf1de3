#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"

/// Small operations used throughout the game. This header has the build flag, the tolerances and the scalar ones; the
/// `*_util.h` headers beside and below it add the rest of the namespace.
namespace Core::Util {

inline constexpr float FPS30 = 30;
inline constexpr float SPF15 = 1.0f / 15;
inline constexpr float SPF30 = 1.0f / 30;
inline constexpr float SPF60 = 1.0f / 60;
inline constexpr float EPSILON = 0.00001f;
inline constexpr float LOW_PRECISION_EPSILON = 0.0001f;
inline constexpr float SUPER_LOW_PRECISION_EPSILON = 0.001f;
inline constexpr float LOWEST_PRECISION_EPSILON = 0.01f;
inline constexpr float DECIMAL_PLACES = 1000;
inline constexpr float ASPECT_16_9 = 16.0f / 9;
inline constexpr float ASPECT_9_16 = 9.0f / 16;
inline constexpr float VECTOR_EPSILON = 0.01f;
inline constexpr float VECTOR_EPSILON_SQR = VECTOR_EPSILON * VECTOR_EPSILON;
inline constexpr Color HarnvikColor = Color::FromBytes(0, 175, 59);
inline constexpr float DEFAULT_DPI = 160;
inline constexpr engine::NumberStyle SPACE_SEPARATED_NUMBER_FORMAT{.GroupSeparator = " "};

/// True in shipped builds. Ask at the moment of each decision; never keep the answer.
bool IsRelease();

// A difference of exactly the tolerance doesn't count as equal.
constexpr bool LessThanEquals(float a, float b) {
    return a - b < EPSILON;
}
constexpr bool GreaterThanEquals(float a, float b) {
    return a - b > -EPSILON;
}
constexpr bool Approximately(float a, float b) {
    return LessThanEquals(a, b) && GreaterThanEquals(a, b);
}
constexpr bool ApproximatelyLowPrecision(float a, float b) {
    return a - b < LOW_PRECISION_EPSILON && b - a < LOW_PRECISION_EPSILON;
}

float Cos(float degrees);
float Sin(float degrees);
float Tan(float degrees);
/// In degrees. `ACos` and `ASin` clamp their argument to [-1, 1].
float ACos(float cos);
float ASin(float sin);
float ATan(float tan);

constexpr float FramesToSeconds(int frames) {
    return static_cast<float>(frames) / FPS30;
}
int SecondsToFrames(float seconds);
/// To thousandths.
int FloatToInt(float value);
/// From thousandths.
constexpr float IntToFloat(int value) {
    return static_cast<float>(value) / DECIMAL_PLACES;
}
constexpr float PctToFloat(int percent) {
    return static_cast<float>(percent) / 100;
}
/// Negative values are false.
constexpr bool IntToBool(int value) {
    return value > 0;
}
constexpr int BoolToInt(bool value) {
    return value ? 1 : 0;
}

/// The result has the sign of `n`; with an `n` of 0 it is `a`.
float Mod(float a, float n);
int Mod(int a, int n);
/// Moves the value towards [min, max] by the length of that range, at most `maxIterations` times.
int Loop(int value, int min, int max, int maxIterations = 1);
constexpr bool IsEven(int i) {
    return (i & 1) == 0;
}
constexpr bool IsOdd(int i) {
    return !IsEven(i);
}
/// Whether bit number `test` is set; false for a bit outside 0 to 30.
constexpr bool IsEnumInMask(int test, int mask) {
    return test >= 0 && test <= 30 && (mask & 1 << test) != 0;
}

constexpr int64_t MaxLong(int64_t a, int64_t b) {
    return std::max(a, b);
}
constexpr int64_t MinLong(int64_t a, int64_t b) {
    return std::min(a, b);
}
/// The lower bound is tested first.
constexpr int64_t ClampLong(int64_t value, int64_t min, int64_t max) {
    return value < min ? min : std::min(value, max);
}

/// Rounds towards minus infinity.
float TruncateDecimalPlaces(float value, int places);
bool CoinFlip();

template <class T>
std::vector<T> ReSizeArray(std::vector<T> array, int size) {
    if (size < 0) throw engine::OutOfRangeException("An array cannot have a negative size");
    array.resize(size);
    return array;
}

/// Whether the two lists share an element.
template <class T>
bool Contains(const std::vector<T>& listA, const std::vector<T>& listB) {
    return std::find_first_of(listA.begin(), listA.end(), listB.begin(), listB.end()) != listA.end();
}

/// In lower case; empty for a number below 1.
std::string NumberToRomanNumerals(int number);
/// In English. A whole number of hundreds ends with a space. Throws for the smallest `int`.
std::string NumberToWords(int number);
/// With the digits grouped by spaces.
std::string FormatNumber(int64_t number);
std::string FormatNumber(int32_t number);
std::string FormatNumber(float number, int places = 2);
/// Two lower-case hexadecimal digits for each byte.
std::string BytesToString(std::span<const uint8_t> bytes);

} // namespace Core::Util
