/*
 * Maps the names of the expression language to native functions and constants. Each function entry
 * pairs an argument count with a lambda that reads no index beyond that count; operators are
 * ordinary entries, with `-u` as the one-argument minus. Both tables are built on the first lookup
 * and do not change afterwards, so the pointers handed out stay valid.
 */
#include "act/equations/built_ins.h"

#include <numbers>

#include "act/equations/token.h"
#include "engine/base/containers.h"
#include "engine/base/random.h"

namespace Equations {
namespace {

/// Unlike `std::min` and `std::max`, these give not-a-number when either value is.
double Smaller(double a, double b) {
    // A not-a-number `b` makes `a < b` false and is returned as `b`; a not-a-number `a` needs the
    // explicit test. Smaller(1, NaN) is thus NaN, where `std::min` would give 1.
    return a < b || std::isnan(a) ? a : b;
}

double Larger(double a, double b) {
    return a > b || std::isnan(a) ? a : b;
}

// Expects `low` not to exceed `high`: Limit(5, 8, 2) would give 8. A not-a-number `value` fails
// both comparisons and comes back unchanged.
double Limit(double value, double low, double high) {
    if (value < low) return low;
    return value > high ? high : value;
}

double Sign(double value) {
    // Without this test, not-a-number would fail both comparisons below and come out as 1.
    if (std::isnan(value)) throw EquationException("Evaluation error: not-a-number has no sign");
    // Negative zero also equals 0, so it gives plain 0.
    if (value == 0) return 0;
    return value < 0 ? -1 : 1;
}

double Draw() {
    return engine::Random::Value();
}

} // namespace

const BuiltInFunction* FindBuiltInFunction(std::string_view name) {
    // The keys are views of string literals, so they outlive the map. `clamp` takes its bounds in
    // either order: clamp(5, 8, 2) limits 5 to 2..8 and gives 5. `roundto` picks a multiple:
    // roundto(7, 5) is round(1.4) * 5 = 5. `round` follows the current rounding mode, by default
    // halves to even, so round(2.5) is 2, while roundto(2.5, 1) is 3. The comparisons choose
    // between two arguments that are already computed, so an error in the unchosen one still
    // surfaces.
    static const std::unordered_map<std::string_view, BuiltInFunction> s_BuiltInFunctions{
        {"+", {2, [](Arguments a) { return a[0] + a[1]; }}},
        {"-", {2, [](Arguments a) { return a[0] - a[1]; }}},
        {"*", {2, [](Arguments a) { return a[0] * a[1]; }}},
        {"/", {2, [](Arguments a) { return a[0] / a[1]; }}},
        {"%", {2, [](Arguments a) { return std::fmod(a[0], a[1]); }}},
        {"^", {2, [](Arguments a) { return std::pow(a[0], a[1]); }}},
        {"-u", {1, [](Arguments a) { return -a[0]; }}},
        {"abs", {1, [](Arguments a) { return std::abs(a[0]); }}},
        {"min", {2, [](Arguments a) { return Smaller(a[0], a[1]); }}},
        {"max", {2, [](Arguments a) { return Larger(a[0], a[1]); }}},
        {"sin", {1, [](Arguments a) { return std::sin(a[0]); }}},
        {"cos", {1, [](Arguments a) { return std::cos(a[0]); }}},
        {"tan", {1, [](Arguments a) { return std::tan(a[0]); }}},
        {"asin", {1, [](Arguments a) { return std::asin(a[0]); }}},
        {"acos", {1, [](Arguments a) { return std::acos(a[0]); }}},
        {"atan", {1, [](Arguments a) { return std::atan(a[0]); }}},
        {"atan2", {2, [](Arguments a) { return std::atan2(a[0], a[1]); }}},
        {"rand", {0, [](Arguments) { return Draw(); }}},
        {"range", {2, [](Arguments a) { return a[0] + (a[1] - a[0]) * Draw(); }}},
        {"log", {1, [](Arguments a) { return std::log(a[0]); }}},
        {"log2", {1, [](Arguments a) { return std::log2(a[0]); }}},
        {"log10", {1, [](Arguments a) { return std::log10(a[0]); }}},
        {"logbase", {2, [](Arguments a) { return std::log(a[0]) / std::log(a[1]); }}},
        {"exp", {1, [](Arguments a) { return std::exp(a[0]); }}},
        {"ceil", {1, [](Arguments a) { return std::ceil(a[0]); }}},
        {"floor", {1, [](Arguments a) { return std::floor(a[0]); }}},
        {"sign", {1, [](Arguments a) { return Sign(a[0]); }}},
        {"clamp", {3, [](Arguments a) { return Limit(a[0], Smaller(a[1], a[2]), Larger(a[1], a[2])); }}},
        {"clamp01", {1, [](Arguments a) { return Limit(a[0], 0, 1); }}},
        {"sqrt", {1, [](Arguments a) { return std::sqrt(a[0]); }}},
        {"round", {1, [](Arguments a) { return std::nearbyint(a[0]); }}},
        {"roundto", {2, [](Arguments a) { return std::round(a[0] / a[1]) * a[1]; }}},
        {"equal", {4, [](Arguments a) { return a[0] == a[1] ? a[2] : a[3]; }}},
        {"notequal", {4, [](Arguments a) { return a[0] != a[1] ? a[2] : a[3]; }}},
        {"greater", {4, [](Arguments a) { return a[0] > a[1] ? a[2] : a[3]; }}},
        {"lesser", {4, [](Arguments a) { return a[0] < a[1] ? a[2] : a[3]; }}},
        {"greaterequal", {4, [](Arguments a) { return a[0] >= a[1] ? a[2] : a[3]; }}},
        {"lesserequal", {4, [](Arguments a) { return a[0] <= a[1] ? a[2] : a[3]; }}},
    };
    return FindValue(s_BuiltInFunctions, name);
}

const double* FindBuiltInIdentifier(std::string_view name) {
    // `epsilon` is the smallest positive double, far below the spacing of doubles near 1, so 1 +
    // epsilon is still 1.
    static const std::unordered_map<std::string_view, double> s_BuiltInIdentifiers{
        {"pi", std::numbers::pi},
        {"e", std::numbers::e},
        {"deg2rad", std::numbers::pi / 180},
        {"rad2deg", 180 / std::numbers::pi},
        {"epsilon", std::numeric_limits<double>::denorm_min()},
    };
    return FindValue(s_BuiltInIdentifiers, name);
}

} // namespace Equations
