#pragma once

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/asset.h"

namespace engine {

struct VectorKey {
    float Time = 0;
    Vector3 Value;
};

struct RotationKey {
    float Time = 0;
    Quaternion Value{1, 0, 0, 0};
};

struct FloatKey {
    float Time = 0;
    float Value = 0;
};

/// The turn from one rotation key to the next, worked out once for the slerp between them: the next key on the shorter
/// side of the first, the angle between them and its sine, or that they are so near that the turn is a straight mix.
struct RotationSpan {
    Quaternion To{1, 0, 0, 0};
    float Angle = 0;
    float SinAngle = 0;
    bool Straight = false;

    static RotationSpan Between(Quaternion from, Quaternion to);
};

/// `Slerp(from, to, t)` for the span from `from` to `to`, to the last bit. Inline: a sample makes one for each rotated
/// bone, and the call handed its answer back through memory.
[[gnu::always_inline]] inline Quaternion SlerpAlong(Quaternion from, const RotationSpan& span, float t) {
    const float a = Clamp01(t);
    const Quaternion& z = span.To;
    if (span.Straight)
        return Normalized(Quaternion(glm::mix(from.w, z.w, a), glm::mix(from.x, z.x, a), glm::mix(from.y, z.y, a),
                                     glm::mix(from.z, z.z, a)));
    return Normalized((std::sin((1.0f - a) * span.Angle) * from + std::sin(a * span.Angle) * z) / span.SinAngle);
}

/// The keys of one bone, each list in order of time. A list without keys leaves that part of the bone alone.
struct BoneTrack {
    std::string Bone;
    std::vector<VectorKey> Positions;
    std::vector<RotationKey> Rotations;
    std::vector<VectorKey> Scales;
};

/// The keys of one float of a component below the animated object: a registered float field, or a float of the
/// renderer's material when `Property` begins with "material.".
struct PropertyTrack {
    static constexpr std::string_view MaterialPrefix = "material.";

    /// From the animated object down, as `Transform::Find` takes it; empty for the object itself.
    std::string Path;
    /// The component's class, by name.
    std::string Component;
    std::string Property;
    std::vector<FloatKey> Keys;
};

/// Keyed bones and properties over a span of time. Values between keys are straight (rotations turn evenly); before
/// the first and after the last key they hold. Shared and read-only once loaded.
class AnimationClip : public Asset {
    QUOR_TYPE(AnimationClip);

public:
    /// Seconds; unless one was set, the time of the last key.
    float Length() const { return m_Length; }
    bool IsLooping() const { return m_Loop; }
    void SetLooping(bool loop) { m_Loop = loop; }

    const std::vector<BoneTrack>& BoneTracks() const { return m_Bones; }
    const std::vector<PropertyTrack>& PropertyTracks() const { return m_Properties; }
    /// For each bone track, the spans between its rotation keys, one fewer than the keys; empty for a track whose
    /// spans are not worked out (its keys are then slerped as they are sampled).
    std::span<const RotationSpan> RotationSpans(size_t track) const {
        return track < m_RotationSpans.size() ? std::span<const RotationSpan>(m_RotationSpans[track])
                                              : std::span<const RotationSpan>();
    }
    /// Throws `ArgumentException` for keys out of order.
    void SetTracks(std::vector<BoneTrack> bones, std::vector<PropertyTrack> properties, float length = 0);

    /// The time within the clip that a playing time comes to: it wraps when the clip loops, backwards too, and is
    /// held at the ends when it does not.
    float ClipTime(double time) const;

    void OnLoaded() override;

private:
    void Check();

    float m_Length = 0;
    bool m_Loop = false;
    std::vector<BoneTrack> m_Bones;
    std::vector<PropertyTrack> m_Properties;
    std::vector<std::vector<RotationSpan>> m_RotationSpans;
};

} // namespace engine
