/*
 * Checks a shared atlas description at two levels. `IsValid` looks at the settings themselves:
 * they need a master material, at least one texture entry, and a texture in that material for each
 * entry. The overload of `GetTexturesSettings` that takes a material measures that material's
 * textures against the atlas through `CheckTexture`, and stores the outcome in each entry instead
 * of stopping at a fault. Both walk `m_Textures` in order.
 */
#include "content/sprites/so_atlas_settings.h"

#include <algorithm>
#include <bit>

#include "engine/base/format.h"
#include "engine/gfx/material.h"
#include "engine/gfx/texture.h"
#include "engine/reflect/register.h"

using Atlas::ErrorType;

QUOR_ENUM(SOAtlasSettings::TextureSize, Full, Half, Quarter);

QUOR_REGISTER(SOAtlasSettings::TextureSettingsInternal) {
    QUOR_FIELDS(PropertyName, Size);
}

QUOR_REGISTER(SOAtlasSettings) {
    QUOR_FIELDS(m_Material, m_Size, m_Textures);
}

namespace {

// The largest power of two that fits an int, so that rounding up in `OnLoaded` cannot overflow.
constexpr int MAX_SIZE = 1 << 30;

std::string MissingTexture(const engine::Material& material, std::string_view property) {
    return Concat("Material ", material.Name(), " property ", property, " doesn't exist or has no texture assigned");
}

int Divisor(SOAtlasSettings::TextureSize size) {
    switch (size) {
        case SOAtlasSettings::TextureSize::Half: return 2;
        case SOAtlasSettings::TextureSize::Quarter: return 4;
        default: return 1;
    }
}

} // namespace

void SOAtlasSettings::OnLoaded() {
    // Clamping first keeps zero and negative values out of the unsigned cast. 1500 becomes 2048,
    // and 0 becomes 1.
    m_Size = static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::clamp(m_Size, 1, MAX_SIZE))));
}

std::vector<SOAtlasSettings::AtlasTextureSettings> SOAtlasSettings::GetTexturesSettings() {
    std::vector<AtlasTextureSettings> result;
    if (!m_Material) return result;
    for (const auto& [property, size] : m_Textures) {
        TextureSettings entry{.PropertyName = property, .Texture = m_Material->GetTexture(property)};
        if (!entry.Texture)
            entry.Error = {ErrorType::AtlasSettings_MasterMaterialMissingTexture, this,
                           MissingTexture(*m_Material, property)};
        // The entry fills the base part of the result. With an `m_Size` of 2048, Quarter gives an
        // edge of 512.
        result.push_back({std::move(entry), m_Material->Name(), m_Size / Divisor(size)});
    }
    return result;
}

std::vector<SOAtlasSettings::TextureSettings> SOAtlasSettings::GetTexturesSettings(const engine::Material& material) {
    std::vector<TextureSettings> result;
    int sourceSize = 0;
    for (const auto& [property, size] : m_Textures) {
        TextureSettings entry{.PropertyName = property, .Texture = material.GetTexture(property)};
        entry.Error = CheckTexture(material, entry, sourceSize);
        // Only a texture that passed sets the size for those after it. Take square textures of
        // 512, 300, 512 and 256 in a 2048 atlas: 300 is no power of two and leaves 512 in place,
        // the second 512 passes, and 256 fails as different.
        if (entry.IsValid()) sourceSize = entry.Texture->Width();
        result.push_back(std::move(entry));
    }
    return result;
}

Atlas::Error SOAtlasSettings::CheckTexture(const engine::Material& material, const TextureSettings& entry,
                                           int sourceSize) {
    if (!entry.Texture) return {ErrorType::Material_TextureMissing, this, MissingTexture(material, entry.PropertyName)};

    const int width = entry.Texture->Width();
    const int height = entry.Texture->Height();
    const auto fail = [&](ErrorType code, std::string_view format, int other) -> Atlas::Error {
        return {code, this, Format(format, material.Name(), entry.PropertyName, entry.Texture->Name(), width, other)};
    };
    if (width != height) {
        return fail(ErrorType::Material_TextureNotSquare,
                    "Material {0} property {1} texture {2} width {3} height {4} is not square", height);
    }
    // The check above makes the width stand for both edges. A width of 0 has no bit set and fails
    // here too.
    if (!std::has_single_bit(static_cast<unsigned>(width))) {
        return fail(ErrorType::Material_TextureNotPowerOfTwo,
                    "Material {0} property {1} texture {2} size {3} is not a power of two", 0);
    }
    // An equal size is already too big: a 2048 atlas takes textures of 1024 at most.
    if (width >= m_Size) {
        return fail(ErrorType::Material_TextureTooLargeForAtlas,
                    "Material {0} property {1} texture {2} size {3} too big for atlas size {4}", m_Size);
    }
    if (sourceSize != 0 && width != sourceSize) {
        return fail(ErrorType::Material_TextureSizesDifferent,
                    "Material {0} property {1} texture {2} size {3} is not the same as main texture size {4} all sizes "
                    "must match",
                    sourceSize);
    }
    return Atlas::Error::None();
}

bool SOAtlasSettings::IsValid(Atlas::Error& error) {
    const std::vector<AtlasTextureSettings> textures = GetTexturesSettings();
    // A missing material also gives an empty list, so it must be tested first, or it would be
    // reported as missing texture settings.
    if (!m_Material) {
        error = {ErrorType::AtlasSettings_NoMasterMaterial, this, "Has no Material assigned"};
    } else if (textures.empty()) {
        error = {ErrorType::AtlasSettings_NoTextureSettings, this, "Has not Texture Settings defined"};
    } else {
        // Only the first faulty texture, in the order of `m_Textures`, is reported.
        const auto faulty = std::ranges::find_if_not(textures, &TextureSettings::IsValid);
        error = faulty == textures.end() ? Atlas::Error::None() : faulty->Error;
    }
    return error.ErrorCode == ErrorType::None;
}
