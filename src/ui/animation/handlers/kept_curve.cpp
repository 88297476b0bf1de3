#include "ui/animation/handlers/kept_curve.h"

#include <algorithm>
#include <cmath>

#include "engine/base/math.h"

namespace UI {

bool KeptCurveEnds::Keep(const engine::Curve& curve) {
    // The wraps decide the ends as well when the keys do not reach 0 or 1.
    const auto preWrap = static_cast<uint8_t>(curve.PreWrap);
    const auto postWrap = static_cast<uint8_t>(curve.PostWrap);
    if (m_Curve == &curve && m_Edition == curve.KeysEdition() && m_PreWrap == preWrap && m_PostWrap == postWrap)
        return false;
    m_Curve = &curve;
    m_Edition = curve.KeysEdition();
    m_PreWrap = preWrap;
    m_PostWrap = postWrap;
    m_Start = curve.Evaluate(0);
    m_End = curve.Evaluate(1);
    return true;
}

float KeptCurveEnds::BlendKept(const engine::Curve& curve, float progress, float magnitude) const {
    const float straight = engine::LerpUnclamped(m_Start, m_End, progress);
    return engine::LerpUnclamped(straight, curve.Evaluate(progress), magnitude);
}

float KeptFlatStretch::EvaluateAfresh(const engine::Curve& curve, float time) {
    const float value = curve.Evaluate(time);
    m_Curve = &curve;
    m_Edition = curve.KeysEdition();
    m_From = m_To = 0;
    // The curve gives the keys' blend over [key, next key): between its first and last keys, where no wrap applies.
    const std::vector<engine::Keyframe>& keys = curve.Keys();
    const auto next = std::ranges::upper_bound(keys, time, {}, &engine::Keyframe::Time);
    if (next == keys.begin() || next == keys.end()) return value;
    const engine::Keyframe& from = next[-1];
    const engine::Keyframe& to = *next;
    // A step gives the first key's value as it stands. Two alike keys with flat tangents give it too, to the bit, for a
    // finite value that is not -0: the ease adds 0 to it and the bend is +0.
    const bool step = std::isinf(from.OutTangent) || std::isinf(to.InTangent);
    const bool flat = from.Value == to.Value && from.OutTangent == 0 && to.InTangent == 0 &&
                      std::isfinite(from.Value) && !(from.Value == 0 && std::signbit(from.Value)) &&
                      std::isfinite(to.Time - from.Time);
    if (!step && !flat) return value;
    m_From = from.Time;
    m_To = to.Time;
    m_Value = from.Value;
    return value;
}

} // namespace UI
