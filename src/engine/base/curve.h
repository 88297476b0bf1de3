#pragma once

#include <string_view>
#include <vector>

#include "engine/base/color.h"

namespace engine {

/// A point of a curve, with the slopes at which the curve arrives and leaves. An infinite slope makes a step.
struct Keyframe {
    float Time = 0;
    float Value = 0;
    float InTangent = 0;
    float OutTangent = 0;
    bool operator==(const Keyframe&) const = default;
};

/// What a curve does outside its keys.
enum class CurveWrap { Clamp, Loop, PingPong };

/// A function of time, made of cubic pieces between keys. With no keys it is 0 everywhere.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    static Curve Constant(float startTime, float endTime, float value);
    static Curve Linear(float startTime, float startValue, float endTime, float endValue);
    static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);
    /// A curve over [0, 1]: "linear", "ease-in", "ease-out", "ease-in-out", "back-in" and "back-out" rise from 0 to 1;
    /// "pulse" rises to 1 and comes back.
    static bool TryFromName(std::string_view name, Curve& curve);

    float Evaluate(float time) const;
    /// In order of time.
    const std::vector<Keyframe>& Keys() const { return m_Keys; }
    int Length() const { return static_cast<int>(m_Keys.size()); }
    /// The time of the last key, or 0.
    float EndTime() const { return m_Keys.empty() ? 0 : m_Keys.back().Time; }
    /// The new key's index, or -1 when there is one at that time already.
    int AddKey(const Keyframe& key);
    bool operator==(const Curve&) const = default;

    CurveWrap PreWrap = CurveWrap::Clamp;
    CurveWrap PostWrap = CurveWrap::Clamp;

private:
    std::vector<Keyframe> m_Keys;
};

struct GradientKey {
    float Time = 0;
    Color Value;
    bool operator==(const GradientKey&) const = default;
};

/// Colours blended along a line. With no keys it is white.
class Gradient {
public:
    Gradient() = default;
    explicit Gradient(std::vector<GradientKey> keys);
    Gradient(const Color& from, const Color& to) : m_Keys{{0, from}, {1, to}} {}

    Color Evaluate(float time) const;
    /// In order of time.
    const std::vector<GradientKey>& Keys() const { return m_Keys; }
    bool operator==(const Gradient&) const = default;

private:
    std::vector<GradientKey> m_Keys;
};

} // namespace engine
