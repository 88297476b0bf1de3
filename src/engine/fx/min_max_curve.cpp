/*
 * Evaluates and checks the values that effects draw per particle, and registers their types for
 * content. The inline `Evaluate` in the header settles constants and colours itself and comes here
 * only for curves and gradients. The shorthands at the end turn short content forms into the full
 * object, whose fields the registration lists.
 */
#include "engine/fx/min_max_curve.h"

#include <algorithm>
#include <cmath>

#include "engine/base/json.h"
#include "engine/base/math.h"
#include "engine/reflect/register.h"

namespace engine {
namespace {

// The search starts at 0, so a curve with no keys, or with negative ones only, gives 0.
float LargestKey(const Curve& curve) {
    float largest = 0;
    for (const Keyframe& key : curve.Keys()) largest = std::max(largest, key.Value);
    return largest;
}

/// Between keys a curve with slopes may dip below both of them, so a few samples are checked besides the keys.
bool CurveIsNonNegative(const Curve& curve) {
    constexpr int Samples = 32;
    for (const Keyframe& key : curve.Keys()) {
        // Written as a negated comparison so that NaN, which compares false with everything, is
        // refused too.
        if (!(key.Value >= 0)) return false;
    }
    for (int i = 0; i <= Samples; ++i) {
        // The 33 samples run from 0 to 1 inclusive, with 8 falling at 0.25. The small tolerance
        // lets through rounding just below zero.
        if (!(curve.Evaluate(static_cast<float>(i) / Samples) >= -1e-5f)) return false;
    }
    return true;
}

} // namespace

float MinMaxCurve::EvaluateCurves(float time, float lerp) const {
    switch (Mode) {
        case ParticleSystemCurveMode::Constant:
        // `Evaluate` returns constants directly, so this call cannot come back here.
        case ParticleSystemCurveMode::TwoConstants: return Evaluate(time, lerp);
        case ParticleSystemCurveMode::Curve: return CurveMax.Evaluate(time) * CurveMultiplier;
        case ParticleSystemCurveMode::TwoCurves:
            return LerpUnclamped(CurveMin.Evaluate(time), CurveMax.Evaluate(time), lerp) * CurveMultiplier;
    }
    // Reached only when `Mode` holds none of the enum's values.
    return 0;
}

float MinMaxCurve::MaxValue() const {
    switch (Mode) {
        case ParticleSystemCurveMode::Constant:
        case ParticleSystemCurveMode::TwoConstants: return ConstantMax;
        case ParticleSystemCurveMode::Curve:
        case ParticleSystemCurveMode::TwoCurves: return LargestKey(CurveMax) * CurveMultiplier;
    }
    return 0;
}

bool MinMaxCurve::IsNonNegative() const {
    switch (Mode) {
        case ParticleSystemCurveMode::Constant: return ConstantMax >= 0;
        case ParticleSystemCurveMode::TwoConstants: return ConstantMin >= 0 && ConstantMax >= 0;
        // The multiplier is tested apart from the keys, so a negative one fails even where the
        // curve is negative as well.
        case ParticleSystemCurveMode::Curve: return CurveMultiplier >= 0 && CurveIsNonNegative(CurveMax);
        case ParticleSystemCurveMode::TwoCurves:
            return CurveMultiplier >= 0 && CurveIsNonNegative(CurveMin) && CurveIsNonNegative(CurveMax);
    }
    return false;
}

Color MinMaxGradient::EvaluateGradients(float time, float lerp) const {
    switch (Mode) {
        case ParticleSystemGradientMode::Color:
        case ParticleSystemGradientMode::TwoColors: return Evaluate(time, lerp);
        case ParticleSystemGradientMode::Gradient: return GradientMax.Evaluate(time);
        case ParticleSystemGradientMode::TwoGradients:
            return LerpUnclamped(GradientMin.Evaluate(time), GradientMax.Evaluate(time), lerp);
    }
    return Color::White;
}

} // namespace engine

using engine::Json;

namespace {

bool AllNumbers(const Json& json) {
    // True for an empty array, too.
    return std::ranges::all_of(json.Items(), &Json::IsNumber);
}

} // namespace

// The shorthands below spell some of these names as strings, so a renamed mode must change there
// as well.
QUOR_ENUM(engine::ParticleSystemCurveMode, Constant, Curve, TwoCurves, TwoConstants);
QUOR_ENUM(engine::ParticleSystemGradientMode, Color, Gradient, TwoColors, TwoGradients);

QUOR_REGISTER(engine::MinMaxCurve) {
    QUOR_FIELDS(Mode, ConstantMin, ConstantMax, CurveMin, CurveMax, CurveMultiplier);
    type.Shorthand([](const Json& json) {
        if (json.IsNumber()) return Json::Object({{"ConstantMax", json}});
        // Must come before the general array case: `[1, 3]` becomes two constants, while `[1, 2,
        // 3]` goes on as a curve.
        if (json.IsArray() && json.Size() == 2 && AllNumbers(json))
            return Json::Object(
                {{"Mode", "TwoConstants"}, {"ConstantMin", json.Items()[0]}, {"ConstantMax", json.Items()[1]}});
        if (json.IsString() || json.IsArray()) return Json::Object({{"Mode", "Curve"}, {"CurveMax", json}});
        return json;
    });
}

QUOR_REGISTER(engine::MinMaxGradient) {
    QUOR_FIELDS(Mode, ColorMin, ColorMax, GradientMin, GradientMax);
    type.Shorthand([](const Json& json) {
        // `Mode` is left out because its default is already `Color`. An array holding anything but
        // numbers falls through to the gradient.
        if (json.IsString() || (json.IsArray() && AllNumbers(json))) return Json::Object({{"ColorMax", json}});
        if (json.IsArray()) return Json::Object({{"Mode", "Gradient"}, {"GradientMax", json}});
        return json;
    });
}
