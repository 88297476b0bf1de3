#pragma once

#include <span>

#include "engine/anim/pose.h"

namespace engine {

/// How a mixer's inputs combine.
enum class MixMode {
    /// Each input lies over what is below it by its weight, the first over the base.
    Layered,
    /// Inputs are summed by their weights, with the base filling what is left below a total of 1; a larger total is
    /// scaled down to 1.
    Weighted,
};

/// One input of the blending pass.
struct BlendLayer {
    ConstPoseView Pose;
    /// A weight below 0, or NaN, counts as 0; one above 1 counts as 1 but in a weighted sum.
    float Weight = 1;
    /// An additive pose, made by `MakeAdditive`, adds its difference by its weight after the inputs below it.
    bool Additive = false;
};

/// The blending pass: combines `layers` over `base` into `output`. `output` may be `base` itself, but no layer.
/// Positions and scales mix straight, rotations along the shorter way, channels straight. Allocates nothing.
///
/// False, writing nothing, when a pose is not of `output`'s size or a layer shares its buffers.
[[nodiscard]] bool BlendPoses(const ConstPoseView& base, std::span<const BlendLayer> layers, MixMode mode,
                              const PoseView& output);

/// The additive pass: the difference that takes `reference` to `pose`, for an additive layer. `output` may be `pose`.
[[nodiscard]] bool MakeAdditive(const ConstPoseView& reference, const ConstPoseView& pose, const PoseView& output);

/// The same passes over only the listed bones (in rising order, each within the poses) and every channel, leaving the
/// other bones of `output` as they are: for a caller that reads no other bone of what they make. Each listed bone
/// gets what the whole pass gives it, to the bit. False, writing nothing, for a list that does not fit.
[[nodiscard]] bool BlendPoses(const ConstPoseView& base, std::span<const BlendLayer> layers, MixMode mode,
                              const PoseView& output, std::span<const uint32_t> bones);
[[nodiscard]] bool MakeAdditive(const ConstPoseView& reference, const ConstPoseView& pose, const PoseView& output,
                                std::span<const uint32_t> bones);

} // namespace engine
