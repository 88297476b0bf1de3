/*
 * Turns a sprite or a texture into quads within the object's rectangle. `Image::Paint` chooses
 * between the whole picture, a nine-cell grid with unstretched borders, and a linear or radial
 * fill. Both fills apply the same fractions to the area and to the texture coordinates, so a
 * partly filled image is cut off rather than squeezed. The sprite's density and border also give
 * the sizes that the layout asks for.
 */
#include "engine/ui/graphics/image.h"

#include "engine/gfx/sprite.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/brush.h"

QUOR_ENUM(engine::ImageType, Simple, Sliced, Filled);
QUOR_ENUM(engine::FillOrigin, Left, Right, Bottom, Top);
QUOR_ENUM(engine::FillMethod, Linear, Radial);

QUOR_REGISTER(engine::Image) {
    QUOR_FIELDS(m_Sprite, m_Type, m_PreserveAspect, m_FillCenter, m_BorderScale);
    QUOR_FIELDS(m_FillMethod, m_FillOrigin, m_Clockwise, m_FillAmount);
}

QUOR_REGISTER(engine::RawImage) {
    QUOR_FIELDS(m_Texture, m_UvRect);
}

namespace engine {

namespace {

/// A sprite of this density shows one pixel to a canvas unit.
constexpr float ReferencePixelsPerUnit = 100;

// At a density of 200 a sprite's pixel takes 0.5 units. A density of zero or less counts as one
// unit per pixel, which avoids the division.
float UnitsPerPixel(const Sprite& sprite) {
    return sprite.PixelsPerUnit > 0 ? ReferencePixelsPerUnit / sprite.PixelsPerUnit : 1;
}

Vector2 PointIn(const Rect& rect, Vector2 fraction) {
    return rect.Min() + rect.Size() * fraction;
}

Rect PartOf(const Rect& rect, const Rect& fractions) {
    return {PointIn(rect, fractions.Min()), rect.Size() * fractions.Size()};
}

/// Where a ray from the middle of the unit square leaves it.
Vector2 EdgePointAt(float degrees) {
    const Vector2 direction{std::cos(degrees * Deg2Rad), std::sin(degrees * Deg2Rad)};
    // Dividing by the larger component stretches the direction to the square's edge: 0 degrees
    // gives (1, 0.5) and 45 degrees gives the corner (1, 1). The two are never both zero.
    return 0.5f + direction * 0.5f / std::max(std::abs(direction.x), std::abs(direction.y));
}

// Counter-clockwise from the right, as `EdgePointAt` counts.
float AngleOf(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Right: return 0;
        case FillOrigin::Top: return 90;
        case FillOrigin::Bottom: return 270;
        default: return 180;
    }
}

} // namespace

Vector2 Image::NativeSize() const {
    return m_Sprite ? m_Sprite->Size() * UnitsPerPixel(*m_Sprite) : Vector2(0);
}

void Image::SetNativeSize() {
    if (!m_Sprite) return;
    RectTransform& rect = *GetRectTransform();
    // The anchors are joined first, so that the size delta stands for the whole size.
    rect.SetAnchorMax(rect.AnchorMin());
    rect.SetSizeDelta(NativeSize());
}

LayoutSizes Image::WantedSizes(UiAxis axis) const {
    // A sliced image can shrink until only its borders are left, so it asks for no more than their
    // sum: 12 on the left and 8 on the right make 20 across.
    if (!IsSliced()) return {.Preferred = Along(NativeSize(), axis)};
    const Vector4 border = BorderSize();
    return {.Preferred = Along(Vector2(border.x + border.z, border.y + border.w), axis)};
}

void Image::Paint(Brush& brush) {
    // A sprite that is gone, or whose atlas has not arrived, shows nothing rather than a white box.
    if (!m_Sprite.IsEmpty() && !(m_Sprite && m_Sprite->GetTexture())) return;
    if (m_Sprite) brush.UseTexture(m_Sprite->GetTexture());

    const Rect uv = m_Sprite ? m_Sprite->Uv() : Rect(0, 0, 1, 1);
    if (IsSliced()) {
        PaintSliced(brush);
    } else if (m_Type != ImageType::Filled) {
        // Also takes a `Sliced` image whose sprite is missing or has no border.
        brush.AddRect(PictureArea(), uv, GetColor());
    } else if (m_FillMethod == FillMethod::Linear) {
        PaintLinearFill(brush, PictureArea(), uv);
    } else {
        PaintRadialFill(brush, PictureArea(), uv);
    }
}

bool Image::IsSliced() const {
    // `BorderSize` and `PaintSliced` use the sprite unchecked and rely on this having been true.
    return m_Type == ImageType::Sliced && m_Sprite && m_Sprite->HasBorder();
}

Rect Image::PictureArea() const {
    const RectTransform& rect = *GetRectTransform();
    const Vector2 native = NativeSize();
    // Without a sprite the native size is zero, which would be a divisor below; the whole
    // rectangle is used instead.
    if (!m_PreserveAspect || native.x <= 0 || native.y <= 0) return rect.GetRect();
    // The smaller ratio makes both sides fit: 100 by 50 in a square of 200 is scaled by min(2, 4)
    // = 2 to 200 by 100, then centred.
    const Vector2 size = native * std::min(rect.Size().x / native.x, rect.Size().y / native.y);
    return {rect.GetRect().Center() - size / 2.0f, size};
}

// In the order left, bottom, right, top, so x and y go with the minimum corner, z and w with the
// maximum.
Vector4 Image::BorderSize() const {
    const SpriteBorder& border = m_Sprite->Border;
    return Vector4(border.Left, border.Bottom, border.Right, border.Top) * UnitsPerPixel(*m_Sprite) * m_BorderScale;
}

void Image::PaintSliced(Brush& brush) const {
    const Rect area = GetRectTransform()->GetRect();
    // Keeps zero out of the divisions below.
    if (area.width <= 0 || area.height <= 0) return;

    // Borders that don't fit shrink together, so that round corners stay round.
    Vector4 border = BorderSize();
    // Two side borders of 30 in a width of 40 give 1.5, so all four borders are divided by that
    // and the sides become 20 each. The 1 keeps borders that do fit from growing.
    border /= std::max({1.0f, (border.x + border.z) / area.width, (border.y + border.w) / area.height});

    // Each point holds one grid line per axis: its x bounds the columns and its y the rows. `uvs`
    // follows the same order, so a cell finds its texture part by the same indices. A border of
    // zero makes an empty cell, which the brush drops.
    const std::array edges{area.Min(), area.Min() + Vector2(border.x, border.y),
                           area.Max() - Vector2(border.z, border.w), area.Max()};
    const Rect outerUv = m_Sprite->Uv();
    const Rect innerUv = m_Sprite->InnerUv();
    const std::array uvs{outerUv.Min(), innerUv.Min(), innerUv.Max(), outerUv.Max()};
    for (size_t row = 0; row < 3; ++row) {
        for (size_t column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !m_FillCenter) continue;
            const auto cellOf = [=](const std::array<Vector2, 4>& grid) {
                return Rect::FromMinMax({grid[column].x, grid[row].y}, {grid[column + 1].x, grid[row + 1].y});
            };
            brush.AddRect(cellOf(edges), cellOf(uvs), GetColor());
        }
    }
}

void Image::PaintLinearFill(Brush& brush, const Rect& area, const Rect& uv) const {
    const float amount = Clamp01(m_FillAmount);
    // Filling from the right or top has to end at 1: an amount of 0.3 shows the fractions from 0.7
    // to 1.
    const float start = m_FillOrigin == FillOrigin::Right || m_FillOrigin == FillOrigin::Top ? 1 - amount : 0;
    const bool horizontal = m_FillOrigin == FillOrigin::Left || m_FillOrigin == FillOrigin::Right;
    const Rect shown = horizontal ? Rect(start, 0, amount, 1) : Rect(0, start, 1, amount);
    brush.AddRect(PartOf(area, shown), PartOf(uv, shown), GetColor());
}

void Image::PaintRadialFill(Brush& brush, const Rect& area, const Rect& uv) const {
    const float sweep = Clamp01(m_FillAmount) * 360;
    const auto edgeAt = [&](float turned) {
        return EdgePointAt(AngleOf(m_FillOrigin) + std::min(turned, sweep) * (m_Clockwise ? -1.0f : 1.0f));
    };
    // One quad for each quarter turn begun, and none when the amount is zero.
    for (int quarter = 0; static_cast<float>(quarter) * 90 < sweep; ++quarter) {
        const float start = static_cast<float>(quarter) * 90;
        // The origins are multiples of 90 degrees, so the point 45 degrees on is a corner of the
        // square and the quad follows its outline. Points beyond the sweep fall together at its
        // end: an amount of 0.3 sweeps 108 degrees, and the second quad has its edge points at 90,
        // 108 and 108.
        const std::array fractions{Vector2(0.5f), edgeAt(start), edgeAt(start + 45), edgeAt(start + 90)};
        std::array<Vector2, 4> corners;
        std::array<Vector2, 4> uvs;
        for (size_t i = 0; i < fractions.size(); ++i) {
            corners[i] = PointIn(area, fractions[i]);
            uvs[i] = PointIn(uv, fractions[i]);
        }
        brush.AddQuad(corners, uvs, GetColor());
    }
}

void RawImage::Paint(Brush& brush) {
    // A reference that was set but leads to no texture paints nothing; an empty one paints a plain
    // rectangle.
    if (!m_Texture.IsEmpty() && !m_Texture) return;
    brush.UseTexture(m_Texture);
    brush.AddRect(GetRectTransform()->GetRect(), m_UvRect, GetColor());
}

} // namespace engine
