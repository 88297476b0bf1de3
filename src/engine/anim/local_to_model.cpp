/*
 * Turns parent-relative bone transforms into model-space matrices in one forward sweep, and
 * multiplies such matrices by inverse binds for skinning.
 */
#include "engine/anim/local_to_model.h"

namespace engine {

bool LocalToModel(std::span<const int> parents, std::span<const BoneTransform> locals, std::span<Matrix4> models) {
    if (parents.size() != locals.size() || models.size() != locals.size()) return false;
    // Bone 2 may have parent -1, 0 or 1, so its parent's matrix is finished before the sweep reads
    // it.
    for (size_t i = 0; i < parents.size(); ++i)
        if (parents[i] < -1 || parents[i] >= static_cast<int>(i)) return false;
    for (size_t i = 0; i < locals.size(); ++i) {
        const Matrix4 local = locals[i].ToMatrix();
        models[i] = parents[i] < 0 ? local : models[static_cast<size_t>(parents[i])] * local;
    }
    return true;
}

bool SkinningPalette(std::span<const Matrix4> models, std::span<const Matrix4> inverseBinds,
                     std::span<Matrix4> palette) {
    if (models.size() != inverseBinds.size() || palette.size() != models.size()) return false;
    // Each product reads only its own index, which lets palette overwrite models in place.
    for (size_t i = 0; i < models.size(); ++i) palette[i] = models[i] * inverseBinds[i];
    return true;
}

} // namespace engine
