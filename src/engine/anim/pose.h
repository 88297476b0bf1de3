#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/anim/skeleton.h"

namespace engine {

/// A pose to read: the local transforms of a skeleton's bones and the values of animated floats ("channels").
struct ConstPoseView {
    std::span<const BoneTransform> Bones;
    std::span<const float> Floats;
};

/// A pose to write, in buffers that its caller owns. The passes take both kinds of view by reference: a copy of a view
/// made just before the call went through memory, and the call waited on the stores that made it.
struct PoseView {
    std::span<BoneTransform> Bones;
    std::span<float> Floats;

    operator ConstPoseView() const { return {Bones, Floats}; }
};

/// Buffers for one pose. They are sized once, when a clip is bound; a frame only writes into them.
struct Pose {
    std::vector<BoneTransform> Bones;
    std::vector<float> Floats;

    void Resize(size_t bones, size_t floats) {
        Bones.resize(bones);
        Floats.resize(floats);
    }
    PoseView View() { return {Bones, Floats}; }
    ConstPoseView View() const { return {Bones, Floats}; }
};

/// Copies one pose over another of the same size; false when the sizes differ.
[[nodiscard]] bool CopyPose(const ConstPoseView& from, const PoseView& to);
/// The same for only the listed bones (in rising order) and every channel; false, copying nothing, for a list that
/// does not fit the poses.
[[nodiscard]] bool CopyPose(const ConstPoseView& from, const PoseView& to, std::span<const uint32_t> bones);

/// Where the tracks of one clip land in a pose: for each bone track a bone, for each property track a channel, or -1
/// for a track that animates nothing here.
struct ClipBinding {
    std::vector<int> Bones;
    std::vector<int> Channels;
    /// Where each list of keys was last read (a bone track's positions, rotations and scales, then each property
    /// track's keys), so that a clip played on is read from there rather than searched: a guess, checked before use.
    /// Without one for every list, the keys are searched.
    mutable std::vector<uint32_t> Cursors;

    size_t CursorCount() const { return 3 * Bones.size() + Channels.size(); }
};

} // namespace engine
