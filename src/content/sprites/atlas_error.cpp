/*
 * Registers the atlas error codes by name and formats an error as two lines of text.
 */
#include "content/sprites/atlas_error.h"

#include "content/sprites/so_atlas_settings.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"

QUOR_ENUM(Atlas::ErrorType, None, Build_AtlasFull, MeshRenderer_HasMoreThanOneMaterial, MeshRenderer_HasNullMaterial,
          AtlasSettings_NoMasterMaterial, AtlasSettings_NoTextureSettings, AtlasSettings_MasterMaterialMissingTexture,
          Material_TextureMissing, Material_TextureNotPowerOfTwo, Material_TextureNotSquare,
          Material_TextureSizesDifferent, Material_TextureTooLargeForAtlas, AtlasBehaviour_NoAtlasAssigned,
          AtlasBehaviour_NestedBehaviour, AtlasBehaviour_Misc);

// Inside this method `Atlas` means the member, not the namespace. It may be null, which leaves the
// name blank.
std::string Atlas::Error::ToString() const {
    return Concat("Atlas: ", Atlas ? Atlas->Name() : "", " Error: ", ErrorCode, "\n    ", ErrorDescription);
}
