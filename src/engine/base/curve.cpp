/*
 * Evaluates keyed curves and colour gradients. Both sort the keys they are built from by time and
 * share `Sample`, which finds the two keys around a time and leaves the blending to its caller; a
 * curve first wraps a time outside its keys. New or added keys give a curve a fresh edition
 * number, and 0 marks one that was built from an empty list or moved from.
 */
#include "engine/base/curve.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "engine/base/math.h"

namespace engine {
namespace {

float WrapTime(float time, float start, float end, CurveWrap wrap) {
    switch (wrap) {
        // With keys from 0 to 2, a time of 2.5 becomes 0.5 in a loop and 1.5 in a ping-pong; any
        // other mode leaves it to be held at the end key.
        case CurveWrap::Loop: return start + Repeat(time - start, end - start);
        case CurveWrap::PingPong: return start + PingPong(time - start, end - start);
        default: return time;
    }
}

float Hermite(const Keyframe& from, const Keyframe& to, float time) {
    // An infinite tangent on either side makes a step: the value holds until the next key.
    if (std::isinf(from.OutTangent) || std::isinf(to.InTangent)) return from.Value;
    const float span = to.Time - from.Time;
    const float t = (time - from.Time) / span;
    // What the tangents add to a smooth step. From 0 to 1 over one second with both slopes 1, t =
    // 0.25 gives 0.15625 + 0.09375 = 0.25, a straight line.
    const float bend = ((1 - t) * from.OutTangent - t * to.InTangent) * t * (1 - t) * span;
    return SmoothStep(from.Value, to.Value, t) + bend;
}

/// The keys' value at a time, held at both ends.
template <class Key, class Blend>
auto Sample(const std::vector<Key>& keys, float time, Blend blend) {
    // Most curves and gradients have two keys (a UI animation's ease, a fade): the search's own two tests, in its
    // order, without its loop.
    if (keys.size() == 2) {
        if (!(time < keys[1].Time)) return keys[1].Value;
        if (time < keys[0].Time) return keys[0].Value;
        return blend(keys[0], keys[1], time);
    }
    // The first key later than `time`, so of several keys at one time the last counts. The two
    // passed to `blend` thus never share a time, and their span is never zero.
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key::Time);
    if (next == keys.begin()) return keys.front().Value;
    if (next == keys.end()) return keys.back().Value;
    return blend(next[-1], *next, time);
}

/// `Curve::Evaluate` of any keys and time, apart: two keys and a time within them, which most are, need none of its
/// tests and calls.
[[gnu::noinline]] float EvaluateAny(const Curve& curve, float time) {
    const std::vector<Keyframe>& keys = curve.Keys();
    if (keys.empty()) return 0;
    const float start = keys.front().Time;
    const float end = curve.EndTime();
    // A time exactly at the end is not wrapped, so a loop still reaches its last key's value
    // there.
    if (time < start || time > end) time = WrapTime(time, start, end, time < start ? curve.PreWrap : curve.PostWrap);
    return Sample(keys, time, Hermite);
}

std::atomic<uint64_t> s_LatestKeysEdition{0};

uint64_t NextKeysEdition() {
    // Relaxed order is enough, since callers need only a number that no other call gets.
    return s_LatestKeysEdition.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

Curve::Curve(std::vector<Keyframe> keys) : m_Keys(std::move(keys)) {
    std::ranges::stable_sort(m_Keys, {}, &Keyframe::Time);
    m_Edition = m_Keys.empty() ? 0 : NextKeysEdition();
}

Curve::Curve(Curve&& other) noexcept
    : PreWrap(other.PreWrap),
      PostWrap(other.PostWrap),
      m_Keys(std::move(other.m_Keys)),
      m_Edition(std::exchange(other.m_Edition, 0)) {
    other.m_Keys.clear();
}

Curve& Curve::operator=(Curve&& other) noexcept {
    // Moving onto itself would otherwise clear its own keys.
    if (this == &other) return *this;
    PreWrap = other.PreWrap;
    PostWrap = other.PostWrap;
    m_Keys = std::move(other.m_Keys);
    other.m_Keys.clear();
    m_Edition = std::exchange(other.m_Edition, 0);
    return *this;
}

Curve Curve::Constant(float startTime, float endTime, float value) {
    return Linear(startTime, value, endTime, value);
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    // At equal times the second `AddKey` is refused, which leaves one key with the start value.
    const float slope = startTime == endTime ? 0 : (endValue - startValue) / (endTime - startTime);
    Curve curve;
    curve.AddKey({startTime, startValue, slope, slope});
    curve.AddKey({endTime, endValue, slope, slope});
    return curve;
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    Curve curve;
    curve.AddKey({startTime, startValue});
    curve.AddKey({endTime, endValue});
    return curve;
}

bool Curve::TryFromName(std::string_view name, Curve& curve) {
    struct Ease {
        std::string_view Name;
        float StartSlope;
        float EndSlope;
    };
    // The steep slopes make the back eases overshoot: halfway, "back-out" is at 0.5 + 0.5875 =
    // 1.0875.
    constexpr Ease eases[] = {{"linear", 1, 1},      {"ease-in", 0, 2},    {"ease-out", 2, 0},
                              {"ease-in-out", 0, 0}, {"back-in", 0, 4.7f}, {"back-out", 4.7f, 0}};
    if (name == "pulse") {
        curve = Curve({{0, 0}, {0.5f, 1}, {1, 0}});
        return true;
    }
    const Ease* ease = std::ranges::find(eases, name, &Ease::Name);
    if (ease == std::end(eases)) return false;
    curve = Curve({{0, 0, ease->StartSlope, ease->StartSlope}, {1, 1, ease->EndSlope, ease->EndSlope}});
    return true;
}

float Curve::Evaluate(float time) const {
    // Two keys and a time from the first up to the second: what the steps of any other come to, without their tests.
    if (m_Keys.size() == 2 && m_Keys[0].Time <= time && time < m_Keys[1].Time)
        return Hermite(m_Keys[0], m_Keys[1], time);
    return EvaluateAny(*this, time);
}

int Curve::AddKey(const Keyframe& key) {
    auto place = std::ranges::lower_bound(m_Keys, key.Time, {}, &Keyframe::Time);
    // A time that is already taken changes nothing, the edition included.
    if (place != m_Keys.end() && place->Time == key.Time) return -1;
    place = m_Keys.insert(place, key);
    m_Edition = NextKeysEdition();
    return static_cast<int>(place - m_Keys.begin());
}

Gradient::Gradient(std::vector<GradientKey> keys) : m_Keys(std::move(keys)) {
    std::ranges::stable_sort(m_Keys, {}, &GradientKey::Time);
}

Color Gradient::Evaluate(float time) const {
    if (m_Keys.empty()) return Color::White;
    return Sample(m_Keys, time, [](const GradientKey& from, const GradientKey& to, float at) {
        // Colours blend in a straight line between keys, with no tangents to bend it.
        return Lerp(from.Value, to.Value, InverseLerp(from.Time, to.Time, at));
    });
}

} // namespace engine
