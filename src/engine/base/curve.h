#pragma once

#include <cstdint>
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
    Curve(const Curve&) = default;
    Curve& operator=(const Curve&) = default;
    /// What is moved from is left without keys.
    Curve(Curve&& other) noexcept;
    Curve& operator=(Curve&& other) noexcept;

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
    /// Rises with each change of the keys, and is copied with them: two curves of one edition have the same keys, so a
    /// value worked out of the keys (a trail's widest point) is checked against it without reading them.
    uint64_t KeysEdition() const { return m_Edition; }
    bool operator==(const Curve& other) const {
        return PreWrap == other.PreWrap && PostWrap == other.PostWrap && m_Keys == other.m_Keys;
    }

    CurveWrap PreWrap = CurveWrap::Clamp;
    CurveWrap PostWrap = CurveWrap::Clamp;

private:
    std::vector<Keyframe> m_Keys;
    /// 0 for no keys.
    uint64_t m_Edition = 0;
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
