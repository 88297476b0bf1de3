#pragma once

#include <string>
#include <string_view>

#include "engine/base/containers.h"
#include "engine/gfx/texture.h"

namespace engine {

/// The widths, in pixels, of the edges of a sprite that are not stretched.
struct SpriteBorder {
    float Left = 0.0f;
    float Bottom = 0.0f;
    float Right = 0.0f;
    float Top = 0.0f;

    bool operator==(const SpriteBorder&) const = default;
};

/// A picture that is a part of a texture.
class Sprite : public Asset {
    QUOR_TYPE(Sprite);

public:
    Sprite() = default;
    /// Shows the whole texture.
    explicit Sprite(Ref<Texture> texture);
    Sprite(Ref<Texture> texture, PixelRect region);

    const Ref<Texture>& GetTexture() const { return m_Texture; }
    const PixelRect& Region() const { return m_Region; }
    void SetTexture(Ref<Texture> texture, PixelRect region);
    /// Changes with every `SetTexture`, for those who keep what they made from sprites.
    static uint32_t Revision() { return s_Revision; }

    /// In pixels.
    Vector2 Size() const;
    bool HasBorder() const { return Border != SpriteBorder{}; }
    Rect Uv() const;
    /// The texture coordinates of what lies inside the border.
    Rect InnerUv() const;

    /// As a fraction of the size, from the bottom-left corner.
    Vector2 Pivot{0.5f, 0.5f};
    SpriteBorder Border;
    float PixelsPerUnit = 100.0f;

private:
    static inline uint32_t s_Revision = 0;

    Ref<Texture> m_Texture;
    PixelRect m_Region;
};

/// Sprites that are found by name. They refer to their textures directly, so an atlas is never bound late.
class SpriteAtlas : public Asset {
    QUOR_TYPE(SpriteAtlas);

public:
    /// Files the sprite under its name, in place of any other of that name.
    void Add(Ref<Sprite> sprite);
    /// Empty when the atlas has no such sprite.
    Ref<Sprite> GetSprite(std::string_view name) const;
    const OrderedMap<std::string, Ref<Sprite>>& Sprites() const { return m_Sprites; }
    int SpriteCount() const { return CountOf(m_Sprites); }

    /// The same for all resolutions of one atlas.
    std::string Tag;

private:
    OrderedMap<std::string, Ref<Sprite>> m_Sprites;
};

} // namespace engine
