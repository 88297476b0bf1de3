#pragma once

#include <span>

#include "engine/anim/skeleton.h"

namespace engine {

/// The local-to-model pass: each bone's matrix in the model's space, from its local transform and its parent's
/// matrix; a root's is its local one. Allocates nothing.
///
/// False, writing nothing, when the spans differ in size or a parent does not come before its child.
[[nodiscard]] bool LocalToModel(std::span<const int> parents, std::span<const BoneTransform> locals,
                                std::span<Matrix4> models);

/// The skinning matrices: each bone's model matrix after its inverse bind matrix. `palette` may be `models`.
[[nodiscard]] bool SkinningPalette(std::span<const Matrix4> models, std::span<const Matrix4> inverseBinds,
                                   std::span<Matrix4> palette);

} // namespace engine
