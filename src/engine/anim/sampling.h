#pragma once

#include "engine/anim/pose.h"

namespace engine {

class AnimationClip;

/// The sampling pass: writes the clip's values at `time` (seconds within the clip, see `AnimationClip::ClipTime`)
/// into the bones and channels that `binding` names, and leaves every other value of `output` as it was, so that the
/// caller decides what unkeyed bones show (usually the rest pose). Allocates nothing.
///
/// False, writing nothing, when the binding does not match the clip's tracks or names a place outside `output`.
[[nodiscard]] bool SampleClip(const AnimationClip& clip, const ClipBinding& binding, float time,
                              const PoseView& output);

} // namespace engine

namespace engine {

struct BoneTrack;

/// The root-motion pass: how the bone of `track` moves while the clip plays from `from` to `to` (seconds, not
/// wrapped). A looping clip carries its motion across each wrap, so a walk keeps walking; the time may run backwards.
/// The position is in the bone's parent's space, the rotation a turn after the bone's own.
void SampleRootMotion(const AnimationClip& clip, const BoneTrack& track, double from, double to, BoneTransform& delta);

} // namespace engine
