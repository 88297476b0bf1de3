#pragma once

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
};

} // namespace engine
