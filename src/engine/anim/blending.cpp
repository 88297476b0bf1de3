#include "engine/anim/blending.h"

#include <algorithm>
#include <cstring>
#include <ranges>
#include <type_traits>

namespace engine {
namespace {

float Sanitised(float weight) {
    return std::isnan(weight) ? 0.0f : Clamp01(weight);
}

/// A weighted sum only compares weights, so they may pass 1.
float Share(float weight) {
    return std::isnan(weight) ? 0.0f : std::max(0.0f, weight);
}

bool SameSize(ConstPoseView a, PoseView b) {
    return a.Bones.size() == b.Bones.size() && a.Floats.size() == b.Floats.size();
}

template <class T>
bool Overlaps(std::span<const T> a, std::span<T> b) {
    if (a.empty() || b.empty()) return false;
    return a.data() < b.data() + b.size() && b.data() < a.data() + a.size();
}

/// The shorter way: a quaternion and its negation are one rotation.
Quaternion Aligned(Quaternion rotation, Quaternion reference) {
    return glm::dot(rotation, reference) < 0 ? -rotation : rotation;
}

Quaternion NormalizedOr(Quaternion sum, Quaternion fallback) {
    const float length = glm::length(sum);
    return length > 1e-8f ? sum / length : fallback;
}

// A pose is a few bones, so the loops over them stay plain: a loop made four bones wide, with the overlap checks that
// choose between it and the plain one, is mostly set-up and code to fetch at that size. Each bone gets the same
// operations in the same order either way, so the bits do not change.
#define QUOR_FEW_BONES _Pragma("clang loop vectorize(disable) interleave(disable)")

/// Every bone of a pose, in order; or the caller's list of them.
struct AllBones {
    size_t Count;
    auto begin() const { return std::views::iota(size_t{0}, Count).begin(); }
    auto end() const { return std::views::iota(size_t{0}, Count).end(); }
};

template <class Bones>
void Overlay(ConstPoseView layer, float w, PoseView out, const Bones& bones) {
    QUOR_FEW_BONES
    for (const size_t i : bones) {
        BoneTransform& bone = out.Bones[i];
        const BoneTransform& over = layer.Bones[i];
        bone.Position = LerpUnclamped(bone.Position, over.Position, w);
        bone.Scale = LerpUnclamped(bone.Scale, over.Scale, w);
        bone.Rotation =
            NormalizedOr(bone.Rotation * (1 - w) + Aligned(over.Rotation, bone.Rotation) * w, bone.Rotation);
    }
    QUOR_FEW_BONES
    for (size_t i = 0; i < out.Floats.size(); ++i) out.Floats[i] = LerpUnclamped(out.Floats[i], layer.Floats[i], w);
}

template <class Bones>
void Add(ConstPoseView delta, float w, PoseView out, const Bones& bones) {
    const Quaternion identity{1, 0, 0, 0};
    QUOR_FEW_BONES
    for (const size_t i : bones) {
        BoneTransform& bone = out.Bones[i];
        const BoneTransform& add = delta.Bones[i];
        bone.Position += add.Position * w;
        bone.Scale *= LerpUnclamped(Vector3(1.0f), add.Scale, w);
        const Quaternion turn = NormalizedOr(identity * (1 - w) + Aligned(add.Rotation, identity) * w, identity);
        bone.Rotation = Normalized(bone.Rotation * turn);
    }
    QUOR_FEW_BONES
    for (size_t i = 0; i < out.Floats.size(); ++i) out.Floats[i] += delta.Floats[i] * w;
}

/// Sums the plain inputs into `out`, which holds the base; the base keeps what their weights leave.
template <class Bones>
void Sum(std::span<const BlendLayer> layers, PoseView out, const Bones& bones) {
    float total = 0;
    for (const BlendLayer& layer : layers)
        if (!layer.Additive) total += Share(layer.Weight);
    if (total <= 0) return;
    const float scale = total > 1 ? 1 / total : 1.0f;
    const float baseWeight = std::max(0.0f, 1 - total * scale);
    QUOR_FEW_BONES
    for (const size_t i : bones) {
        BoneTransform& bone = out.Bones[i];
        const Quaternion reference = bone.Rotation;
        Vector3 position = bone.Position * baseWeight;
        Vector3 size = bone.Scale * baseWeight;
        Quaternion rotation = reference * baseWeight;
        for (const BlendLayer& layer : layers) {
            if (layer.Additive) continue;
            const float w = Share(layer.Weight) * scale;
            const BoneTransform& in = layer.Pose.Bones[i];
            position += in.Position * w;
            size += in.Scale * w;
            rotation += Aligned(in.Rotation, reference) * w;
        }
        bone = {position, NormalizedOr(rotation, reference), size};
    }
    QUOR_FEW_BONES
    for (size_t i = 0; i < out.Floats.size(); ++i) {
        float value = out.Floats[i] * baseWeight;
        for (const BlendLayer& layer : layers)
            if (!layer.Additive) value += layer.Pose.Floats[i] * Share(layer.Weight) * scale;
        out.Floats[i] = value;
    }
}

template <class Bones>
void CopyBones(ConstPoseView from, PoseView to, const Bones& bones) {
    // A pose is a few dozen bones at most: copied in place, not through a call for each buffer, and each bone whole
    // rather than float by float, as the vectors' own assignments go (it is floats alone, so the bits are the same).
    static_assert(std::is_standard_layout_v<BoneTransform> && sizeof(BoneTransform) == 10 * sizeof(float));
    if (from.Bones.data() != to.Bones.data())
        for (const size_t i : bones)
            std::memcpy(static_cast<void*>(&to.Bones[i]), &from.Bones[i], sizeof(BoneTransform));
    if (from.Floats.data() != to.Floats.data())
        for (size_t i = 0; i < to.Floats.size(); ++i) to.Floats[i] = from.Floats[i];
}

/// Whether a list of bones rises and stays within a pose of so many.
bool Fits(std::span<const uint32_t> bones, size_t count) {
    for (size_t i = 1; i < bones.size(); ++i)
        if (!(bones[i - 1] < bones[i])) return false;
    return bones.empty() || bones.back() < count;
}

template <class Bones>
bool Blend(ConstPoseView base, std::span<const BlendLayer> layers, MixMode mode, PoseView output, const Bones& bones) {
    if (!SameSize(base, output)) return false;
    for (const BlendLayer& layer : layers)
        if (!SameSize(layer.Pose, output) || Overlaps(layer.Pose.Bones, output.Bones) ||
            Overlaps(layer.Pose.Floats, output.Floats))
            return false;
    CopyBones(base, output, bones);

    if (mode == MixMode::Weighted) {
        Sum(layers, output, bones);
        for (const BlendLayer& layer : layers)
            if (layer.Additive && Sanitised(layer.Weight) > 0) Add(layer.Pose, Sanitised(layer.Weight), output, bones);
        return true;
    }
    for (const BlendLayer& layer : layers) {
        const float w = Sanitised(layer.Weight);
        if (w <= 0) continue;
        if (layer.Additive)
            Add(layer.Pose, w, output, bones);
        else
            Overlay(layer.Pose, w, output, bones);
    }
    return true;
}

template <class Bones>
bool Additive(ConstPoseView reference, ConstPoseView pose, PoseView output, const Bones& bones) {
    if (!SameSize(reference, output) || !SameSize(pose, output)) return false;
    QUOR_FEW_BONES
    for (const size_t i : bones) {
        const BoneTransform& from = reference.Bones[i];
        const BoneTransform& to = pose.Bones[i];
        const auto ratio = [](float a, float b) { return a == 0 ? 1.0f : b / a; };
        output.Bones[i] = {
            to.Position - from.Position,
            Normalized(Inverse(from.Rotation) * to.Rotation),
            {ratio(from.Scale.x, to.Scale.x), ratio(from.Scale.y, to.Scale.y), ratio(from.Scale.z, to.Scale.z)}};
    }
    QUOR_FEW_BONES
    for (size_t i = 0; i < output.Floats.size(); ++i) output.Floats[i] = pose.Floats[i] - reference.Floats[i];
    return true;
}

} // namespace

bool CopyPose(const ConstPoseView& from, const PoseView& to) {
    if (!SameSize(from, to)) return false;
    CopyBones(from, to, AllBones{to.Bones.size()});
    return true;
}

bool CopyPose(const ConstPoseView& from, const PoseView& to, std::span<const uint32_t> bones) {
    if (!SameSize(from, to) || !Fits(bones, to.Bones.size())) return false;
    CopyBones(from, to, bones);
    return true;
}

bool BlendPoses(const ConstPoseView& base, std::span<const BlendLayer> layers, MixMode mode, const PoseView& output) {
    return Blend(base, layers, mode, output, AllBones{output.Bones.size()});
}

bool BlendPoses(const ConstPoseView& base, std::span<const BlendLayer> layers, MixMode mode, const PoseView& output,
                std::span<const uint32_t> bones) {
    return Fits(bones, output.Bones.size()) && Blend(base, layers, mode, output, bones);
}

bool MakeAdditive(const ConstPoseView& reference, const ConstPoseView& pose, const PoseView& output) {
    return Additive(reference, pose, output, AllBones{output.Bones.size()});
}

bool MakeAdditive(const ConstPoseView& reference, const ConstPoseView& pose, const PoseView& output,
                  std::span<const uint32_t> bones) {
    return Fits(bones, output.Bones.size()) && Additive(reference, pose, output, bones);
}

} // namespace engine
