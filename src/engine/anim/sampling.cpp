#include "engine/anim/sampling.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_clip.h"

namespace engine {
namespace {

/// The first key after `time`, as `std::ranges::upper_bound` finds it; with a cursor, looked for first where it was
/// found last and at the key after that.
template <class Key>
size_t NextKey(const std::vector<Key>& keys, float time, uint32_t* cursor) {
    const size_t count = keys.size();
    if (cursor) {
        const auto isNext = [&](size_t next) {
            return (next == 0 || !(time < keys[next - 1].Time)) && (next == count || time < keys[next].Time);
        };
        const size_t last = *cursor;
        if (last <= count && isNext(last)) return last;
        if (last < count && isNext(last + 1)) return ++*cursor;
    }
    const auto next = static_cast<size_t>(std::ranges::upper_bound(keys, time, {}, &Key::Time) - keys.begin());
    if (cursor) *cursor = static_cast<uint32_t>(next);
    return next;
}

/// The keys either side of `time`, and how far it is from the first to the second.
template <class Key>
bool Bracket(const std::vector<Key>& keys, float time, uint32_t* cursor, const Key*& from, const Key*& to, float& t) {
    if (keys.empty()) return false;
    const size_t next = NextKey(keys, time, cursor);
    if (next == 0) {
        from = to = &keys.front();
        t = 0;
    } else if (next == keys.size()) {
        from = to = &keys.back();
        t = 0;
    } else {
        from = &keys[next - 1];
        to = &keys[next];
        const float span = to->Time - from->Time;
        t = span > 0 ? (time - from->Time) / span : 0;
    }
    return true;
}

bool Sample(const std::vector<VectorKey>& keys, float time, Vector3& value, uint32_t* cursor = nullptr) {
    const VectorKey* from = nullptr;
    const VectorKey* to = nullptr;
    float t = 0;
    if (!Bracket(keys, time, cursor, from, to, t)) return false;
    value = LerpUnclamped(from->Value, to->Value, t);
    return true;
}

bool Sample(const std::vector<RotationKey>& keys, float time, Quaternion& value) {
    const RotationKey* from = nullptr;
    const RotationKey* to = nullptr;
    float t = 0;
    if (!Bracket(keys, time, nullptr, from, to, t)) return false;
    value = t == 0 ? from->Value : Slerp(from->Value, to->Value, t);
    return true;
}

/// The same, with the turn of each span worked out beforehand where the clip has it.
bool Sample(const std::vector<RotationKey>& keys, std::span<const RotationSpan> spans, float time, Quaternion& value,
            uint32_t* cursor) {
    if (spans.size() + 1 != keys.size()) return Sample(keys, time, value);
    const RotationKey* from = nullptr;
    const RotationKey* to = nullptr;
    float t = 0;
    if (!Bracket(keys, time, cursor, from, to, t)) return false;
    value = t == 0 ? from->Value : SlerpAlong(from->Value, spans[static_cast<size_t>(from - keys.data())], t);
    return true;
}

bool Sample(const std::vector<FloatKey>& keys, float time, float& value, uint32_t* cursor) {
    const FloatKey* from = nullptr;
    const FloatKey* to = nullptr;
    float t = 0;
    if (!Bracket(keys, time, cursor, from, to, t)) return false;
    value = LerpUnclamped(from->Value, to->Value, t);
    return true;
}

bool Fits(const std::vector<int>& places, size_t tracks, size_t room) {
    return places.size() == tracks &&
           std::ranges::all_of(places, [room](int place) { return place >= -1 && place < static_cast<int>(room); });
}

} // namespace

bool SampleClip(const AnimationClip& clip, const ClipBinding& binding, float time, const PoseView& output) {
    const auto& bones = clip.BoneTracks();
    const auto& properties = clip.PropertyTracks();
    if (!Fits(binding.Bones, bones.size(), output.Bones.size()) ||
        !Fits(binding.Channels, properties.size(), output.Floats.size()) || !std::isfinite(time))
        return false;

    // A list of no keys leaves its part alone: most tracks key only some parts of their bone.
    uint32_t* cursor = binding.Cursors.size() == binding.CursorCount() ? binding.Cursors.data() : nullptr;
    const auto at = [&cursor](size_t list) { return cursor ? cursor + list : nullptr; };
    // What the loop reads of the clip and the binding is taken once: the sampling calls in it would have it read again.
    const BoneTrack* const tracks = bones.data();
    const size_t trackCount = bones.size();
    const int* const places = binding.Bones.data();
    BoneTransform* const posed = output.Bones.data();
    for (size_t i = 0; i < trackCount; ++i) {
        if (places[i] < 0) continue;
        const BoneTrack& track = tracks[i];
        BoneTransform& bone = posed[static_cast<size_t>(places[i])];
        if (!track.Positions.empty()) Sample(track.Positions, time, bone.Position, at(3 * i));
        if (!track.Rotations.empty())
            Sample(track.Rotations, clip.RotationSpans(i), time, bone.Rotation, at(3 * i + 1));
        if (!track.Scales.empty()) Sample(track.Scales, time, bone.Scale, at(3 * i + 2));
    }
    for (size_t i = 0; i < properties.size(); ++i)
        if (binding.Channels[i] >= 0)
            Sample(properties[i].Keys, time, output.Floats[static_cast<size_t>(binding.Channels[i])],
                   at(3 * bones.size() + i));
    return true;
}

} // namespace engine

namespace engine {
namespace {

BoneTransform PoseAt(const BoneTrack& track, float time) {
    BoneTransform pose;
    Sample(track.Positions, time, pose.Position);
    Sample(track.Rotations, time, pose.Rotation);
    return pose;
}

/// The motion from a to b, then the motion from b on.
BoneTransform Then(const BoneTransform& first, const BoneTransform& second) {
    return {first.Position + second.Position, Normalized(first.Rotation * second.Rotation), Vector3(1.0f)};
}

BoneTransform Between(const BoneTrack& track, float from, float to) {
    const BoneTransform a = PoseAt(track, from);
    const BoneTransform b = PoseAt(track, to);
    return {b.Position - a.Position, Normalized(Inverse(a.Rotation) * b.Rotation), Vector3(1.0f)};
}

BoneTransform Forwards(const AnimationClip& clip, const BoneTrack& track, double from, double to) {
    const double length = clip.Length();
    if (!clip.IsLooping() || length <= 0) return Between(track, clip.ClipTime(from), clip.ClipTime(to));
    const double firstLoop = std::floor(from / length);
    const double lastLoop = std::floor(to / length);
    if (firstLoop == lastLoop) return Between(track, clip.ClipTime(from), clip.ClipTime(to));
    const auto end = static_cast<float>(length);
    BoneTransform delta = Between(track, clip.ClipTime(from), end);
    const BoneTransform whole = Between(track, 0, end);
    // A run of thousands of loops in one step is no animation; cap the work.
    const double loops = std::min(lastLoop - firstLoop - 1, 1000.0);
    for (double i = 0; i < loops; ++i) delta = Then(delta, whole);
    return Then(delta, Between(track, 0, clip.ClipTime(to)));
}

} // namespace

void SampleRootMotion(const AnimationClip& clip, const BoneTrack& track, double from, double to, BoneTransform& delta) {
    if (!std::isfinite(from) || !std::isfinite(to) || from == to) {
        delta = {};
        return;
    }
    if (to > from) {
        delta = Forwards(clip, track, from, to);
        return;
    }
    const BoneTransform back = Forwards(clip, track, to, from);
    const Quaternion turn = Inverse(back.Rotation);
    delta = {-back.Position, turn, Vector3(1.0f)};
}

} // namespace engine
