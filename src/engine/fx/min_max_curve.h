#pragma once

#include "engine/base/color.h"
#include "engine/base/curve.h"
#include "engine/base/math.h"
#include "engine/base/object.h"

namespace engine {

enum class ParticleSystemCurveMode { Constant, Curve, TwoCurves, TwoConstants };

/// A value that an effect draws afresh for each particle: a constant, a curve over the system's normalised time, or a
/// random point between two of either. Content writes a number, `[min, max]`, a curve, or the whole object.
struct MinMaxCurve {
    QUOR_TYPE(MinMaxCurve);

    MinMaxCurve() = default;
    MinMaxCurve(float constant) : ConstantMax(constant) {} // NOLINT(google-explicit-constructor): as in content
    MinMaxCurve(float min, float max)
        : Mode(ParticleSystemCurveMode::TwoConstants), ConstantMin(min), ConstantMax(max) {}
    MinMaxCurve(float multiplier, Curve curve)
        : Mode(ParticleSystemCurveMode::Curve), CurveMax(std::move(curve)), CurveMultiplier(multiplier) {}

    /// `lerp` in [0, 1] picks the point between the two ends; a single constant or curve ignores it. The constants
    /// are worked out inline, as a particle's birth draws several values.
    float Evaluate(float time, float lerp = 1.0f) const {
        if (Mode == ParticleSystemCurveMode::Constant) return ConstantMax;
        if (Mode == ParticleSystemCurveMode::TwoConstants) return LerpUnclamped(ConstantMin, ConstantMax, lerp);
        return EvaluateCurves(time, lerp);
    }
    /// The largest value it can take over [0, 1]: the upper constant, or the largest key of the upper curve times
    /// the multiplier.
    float MaxValue() const;
    /// False when some value it can take is negative or not a number.
    bool IsNonNegative() const;

    ParticleSystemCurveMode Mode = ParticleSystemCurveMode::Constant;
    float ConstantMin = 0;
    /// The constant of `Constant`.
    float ConstantMax = 0;
    Curve CurveMin;
    /// The curve of `Curve`.
    Curve CurveMax;
    float CurveMultiplier = 1;

private:
    float EvaluateCurves(float time, float lerp) const;
};

enum class ParticleSystemGradientMode { Color, Gradient, TwoColors, TwoGradients };

/// The colour counterpart of `MinMaxCurve`. Content writes a colour, a gradient, or the whole object.
struct MinMaxGradient {
    QUOR_TYPE(MinMaxGradient);

    MinMaxGradient() = default;
    MinMaxGradient(Color color) : ColorMax(color) {} // NOLINT(google-explicit-constructor): as in content
    MinMaxGradient(Color min, Color max) : Mode(ParticleSystemGradientMode::TwoColors), ColorMin(min), ColorMax(max) {}

    Color Evaluate(float time, float lerp = 1.0f) const {
        if (Mode == ParticleSystemGradientMode::Color) return ColorMax;
        if (Mode == ParticleSystemGradientMode::TwoColors) return LerpUnclamped(ColorMin, ColorMax, lerp);
        return EvaluateGradients(time, lerp);
    }

    ParticleSystemGradientMode Mode = ParticleSystemGradientMode::Color;
    Color ColorMin = Color::White;
    /// The colour of `Color`.
    Color ColorMax = Color::White;
    Gradient GradientMin;
    /// The gradient of `Gradient`.
    Gradient GradientMax;

private:
    Color EvaluateGradients(float time, float lerp) const;
};

} // namespace engine
