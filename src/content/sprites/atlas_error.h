/*
 * Defines the codes and the record with which the atlas checks report a problem.
 */
#pragma once

#include <string>

#include "engine/base/ref.h"

// Only declared, because the header that defines it includes this one.
class SOAtlasSettings;

namespace Atlas {

enum class ErrorType {
    None = 0,
    Build_AtlasFull = 1,
    MeshRenderer_HasMoreThanOneMaterial = 2,
    MeshRenderer_HasNullMaterial = 3,
    AtlasSettings_NoMasterMaterial = 4,
    AtlasSettings_NoTextureSettings = 5,
    AtlasSettings_MasterMaterialMissingTexture = 6,
    Material_TextureMissing = 7,
    Material_TextureNotPowerOfTwo = 8,
    Material_TextureNotSquare = 9,
    Material_TextureSizesDifferent = 10,
    Material_TextureTooLargeForAtlas = 11,
    AtlasBehaviour_NoAtlasAssigned = 12,
    AtlasBehaviour_NestedBehaviour = 13,
    AtlasBehaviour_Misc = 14,
};

/// What a check of a material atlas found.
struct Error {
    static Error None() { return {}; }

    std::string ToString() const;

    // The checks build errors as {code, atlas, description}, so the order of these three fields
    // matters.
    ErrorType ErrorCode = ErrorType::None;
    // Null when the error is that a behaviour has no atlas assigned.
    Ref<SOAtlasSettings> Atlas;
    std::string ErrorDescription;
};

} // namespace Atlas
