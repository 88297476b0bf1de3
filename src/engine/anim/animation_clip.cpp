/*
 * Validates a clip's keys and prepares them for sampling. SetTracks and OnLoaded both end in
 * Check, which normalises the rotations, works out the spans between them and fills in a length
 * that was not set. The spans are not among the registered fields, so Check has to run again
 * whenever the rotation keys change. ClipTime then maps a playing time into that length.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/base/exception.h"
#include "engine/reflect/register.h"

namespace engine {
namespace {

// Returns the time of the last key, or 0 for an empty list. Equal times pass: 0, 0.5, 0.5, 2 gives
// 2.
template <class Key>
float CheckKeys(const std::vector<Key>& keys, std::string_view owner) {
    if (!std::ranges::is_sorted(keys, {}, &Key::Time))
        throw ArgumentException(fmt::format("The keys of \"{}\" are not in order of time", owner));
    for (const Key& key : keys)
        if (!std::isfinite(key.Time) || key.Time < 0)
            throw ArgumentException(fmt::format("A key of \"{}\" has no valid time", owner));
    return keys.empty() ? 0.0f : keys.back().Time;
}

} // namespace

RotationSpan RotationSpan::Between(Quaternion from, Quaternion to) {
    // The steps of the slerp that depend on the keys alone, in its order.
    RotationSpan span{.To = to};
    float cosTheta = glm::dot(from, to);
    // A quaternion and its negative are the same rotation, so a negative dot only means the longer
    // way round. A dot of -0.8 becomes 0.8 with the target negated.
    if (cosTheta < 0.0f) {
        span.To = -to;
        cosTheta = -cosTheta;
    }
    // For keys this close the sine nears 0, and SlerpAlong would divide by it; Straight sends it
    // to the plain mix instead.
    span.Straight = cosTheta > 1.0f - glm::epsilon<float>();
    if (!span.Straight) {
        span.Angle = std::acos(cosTheta);
        span.SinAngle = std::sin(span.Angle);
    }
    return span;
}

void AnimationClip::SetTracks(std::vector<BoneTrack> bones, std::vector<PropertyTrack> properties, float length) {
    m_Bones = std::move(bones);
    m_Properties = std::move(properties);
    m_Length = length;
    Check();
}

float AnimationClip::ClipTime(double time) const {
    if (m_Length <= 0 || !std::isfinite(time)) return 0;
    if (!m_Loop) return static_cast<float>(std::clamp(time, 0.0, static_cast<double>(m_Length)));
    // Within the first play the remainder is the time itself, as the division would find it.
    if (time >= 0 && time < static_cast<double>(m_Length)) return static_cast<float>(time);
    // The remainder takes the sign of the time, hence the shift: with a length of 2, a time of 5
    // gives 1, and -0.5 stays -0.5 and becomes 1.5.
    const double wrapped = std::fmod(time, static_cast<double>(m_Length));
    return static_cast<float>(wrapped < 0 ? wrapped + m_Length : wrapped);
}

void AnimationClip::OnLoaded() {
    Check();
}

void AnimationClip::Check() {
    float last = 0;
    for (BoneTrack& track : m_Bones) {
        last = std::max({last, CheckKeys(track.Positions, track.Bone), CheckKeys(track.Rotations, track.Bone),
                         CheckKeys(track.Scales, track.Bone)});
        // This has to come before the spans are made, because Between takes the dot product as a
        // cosine, which holds only for unit quaternions.
        for (RotationKey& key : track.Rotations) key.Value = Normalized(key.Value);
    }
    m_RotationSpans.assign(m_Bones.size(), {});
    for (size_t i = 0; i < m_Bones.size(); ++i) {
        const std::vector<RotationKey>& keys = m_Bones[i].Rotations;
        // Comparing k + 1 avoids taking 1 from an unsigned size of 0, so a track with no key or
        // one key gets no spans.
        for (size_t k = 0; k + 1 < keys.size(); ++k)
            m_RotationSpans[i].push_back(RotationSpan::Between(keys[k].Value, keys[k + 1].Value));
    }
    for (const PropertyTrack& track : m_Properties) last = std::max(last, CheckKeys(track.Keys, track.Property));
    // A positive length stands even when keys lie beyond it. Written as a negation, the test also
    // replaces a NaN.
    if (!(m_Length > 0)) m_Length = last;
}

} // namespace engine

QUOR_REGISTER(engine::VectorKey) {
    QUOR_FIELDS(Time, Value);
}

QUOR_REGISTER(engine::RotationKey) {
    QUOR_FIELDS(Time, Value);
}

QUOR_REGISTER(engine::FloatKey) {
    QUOR_FIELDS(Time, Value);
}

QUOR_REGISTER(engine::BoneTrack) {
    QUOR_FIELDS(Bone, Positions, Rotations, Scales);
}

QUOR_REGISTER(engine::PropertyTrack) {
    QUOR_FIELDS(Path, Component, Property, Keys);
}

QUOR_REGISTER(engine::AnimationClip) {
    QUOR_FIELD(m_Length).Key("length");
    QUOR_FIELD(m_Loop).Key("loop");
    QUOR_FIELD(m_Bones).Key("bones");
    QUOR_FIELD(m_Properties).Key("properties");
}
