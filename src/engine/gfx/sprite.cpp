/*
 * Describes a picture as a rectangle of a texture's pixels and turns that rectangle, and the part
 * inside its border, into texture coordinates; an atlas files such sprites by name.
 */
#include "engine/gfx/sprite.h"

#include "engine/reflect/register.h"

namespace engine {

Sprite::Sprite(Ref<Texture> texture) : Sprite(texture, {0, 0, texture->Width(), texture->Height()}) {}

Sprite::Sprite(Ref<Texture> texture, PixelRect region) : m_Texture(std::move(texture)), m_Region(region) {}

void Sprite::SetTexture(Ref<Texture> texture, PixelRect region) {
    m_Texture = std::move(texture);
    m_Region = region;
    ++s_Revision;
}

Vector2 Sprite::Size() const {
    return Vector2(m_Region.Width, m_Region.Height);
}

Rect Sprite::Uv() const {
    return m_Texture ? m_Texture->UvOf(m_Region) : Rect(0, 0, 1, 1);
}

Rect Sprite::InnerUv() const {
    const Rect outer = Uv();
    // Texture coordinates per pixel: a sprite 100 pixels wide that spans 0.5 of the texture gets
    // 0.005, so a left border of 10 moves the inner edge in by 0.05. The floor of 1 keeps an empty
    // region from dividing by zero.
    const Vector2 pixel = outer.Size() / glm::max(Size(), 1.0f);
    return Rect::FromMinMax(outer.Min() + Vector2(Border.Left, Border.Bottom) * pixel,
                            outer.Max() - Vector2(Border.Right, Border.Top) * pixel);
}

void SpriteAtlas::Add(Ref<Sprite> sprite) {
    m_Sprites[sprite->Name()] = sprite;
}

Ref<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    const Ref<Sprite>* sprite = FindValue(m_Sprites, name);
    return sprite ? *sprite : nullptr;
}

} // namespace engine

QUOR_REGISTER(engine::PixelRect) {
    QUOR_FIELDS(X, Y, Width, Height);
}

QUOR_REGISTER(engine::SpriteBorder) {
    QUOR_FIELDS(Left, Bottom, Right, Top);
}

QUOR_REGISTER(engine::Sprite) {
    QUOR_FIELDS(m_Texture, m_Region, Pivot, Border, PixelsPerUnit);
}

QUOR_REGISTER(engine::SpriteAtlas) {
    QUOR_FIELDS(Tag, m_Sprites);
}
