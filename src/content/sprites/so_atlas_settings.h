#pragma once

#include <string>
#include <utility>
#include <vector>

#include "content/sprites/atlas_error.h"
#include "engine/scene/asset.h"

namespace engine {
class Material;
class Texture;
} // namespace engine

/// Describes the atlas textures that several 3D materials share, and checks whether a material fits into them.
class SOAtlasSettings : public engine::DataAsset {
    QUOR_TYPE(SOAtlasSettings);

public:
    enum class TextureSize { Full = 0, Half = 1, Quarter = 2 };

    struct TextureSettingsInternal {
        std::string PropertyName;
        TextureSize Size = TextureSize::Full;
    };

    /// One texture of a material that is to be packed.
    struct TextureSettings {
        bool IsValid() const { return Error.ErrorCode == Atlas::ErrorType::None; }

        std::string PropertyName;
        Ref<engine::Texture> Texture;
        Atlas::Error Error;
    };

    /// One texture of the atlas.
    struct AtlasTextureSettings : TextureSettings {
        std::string FileName() const { return MaterialName + PropertyName + "_HiRes"; }

        std::string MaterialName;
        int AtlasSize = 0;
    };

    /// The master material.
    const Ref<engine::Material>& Material() const { return m_Material; }
    /// The edge length in pixels, a power of two.
    int Size() const { return m_Size; }

    std::vector<AtlasTextureSettings> GetTexturesSettings();
    std::vector<TextureSettings> GetTexturesSettings(const engine::Material& material);
    bool IsValid(Atlas::Error& error);
    /// Names and bytes. Only a tool that packs the textures could tell, so there are none.
    std::vector<std::pair<std::string, int64_t>> EditorEstimateTextureSizes() const { return {}; }

    void OnLoaded() override;

private:
    /// A `sourceSize` of 0 means that this is the material's first good texture.
    Atlas::Error CheckTexture(const engine::Material& material, const TextureSettings& entry, int sourceSize);

    Ref<engine::Material> m_Material;
    int m_Size = 2048;
    std::vector<TextureSettingsInternal> m_Textures;
};
