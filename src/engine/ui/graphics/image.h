#pragma once

#include "engine/ui/graphics/graphic.h"

namespace engine {

class Sprite;
class Texture;

enum class ImageType {
    Simple,
    /// Keeps the sprite's border unstretched. A sprite without one is drawn as `Simple`.
    Sliced,
    Filled,
};

/// Where a filled image begins.
enum class FillOrigin { Left, Right, Bottom, Top };
enum class FillMethod { Linear, Radial };

/// Shows a sprite, or a plain rectangle of its colour while it has none.
class Image : public Graphic {
    QUOR_TYPE(Image);

public:
    const Ref<Sprite>& GetSprite() const { return m_Sprite; }
    void SetSprite(const Ref<Sprite>& sprite) { SetAndLayOut(m_Sprite, sprite); }

    ImageType GetImageType() const { return m_Type; }
    void SetImageType(ImageType type) { SetAndLayOut(m_Type, type); }
    bool PreserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool preserve) { SetAndRedraw(m_PreserveAspect, preserve); }

    /// How much of a filled image shows, from 0 to 1.
    float FillAmount() const { return m_FillAmount; }
    void SetFillAmount(float amount) { SetAndRedraw(m_FillAmount, Clamp01(amount)); }

    /// The sprite's size in canvas units; zero without one.
    Vector2 NativeSize() const;
    void SetNativeSize();

    LayoutSizes WantedSizes(UiAxis axis) const override;
    void Paint(Brush& brush) override;

private:
    bool IsSliced() const;
    Rect PictureArea() const;
    Vector4 BorderSize() const;
    void PaintSliced(Brush& brush) const;
    void PaintLinearFill(Brush& brush, const Rect& area, const Rect& uv) const;
    void PaintRadialFill(Brush& brush, const Rect& area, const Rect& uv) const;

    Ref<Sprite> m_Sprite;
    ImageType m_Type = ImageType::Sliced;
    bool m_PreserveAspect = false;
    bool m_FillCenter = true;
    float m_BorderScale = 1;
    FillMethod m_FillMethod = FillMethod::Linear;
    FillOrigin m_FillOrigin = FillOrigin::Left;
    bool m_Clockwise = true;
    float m_FillAmount = 1;
};

/// Shows a texture, such as one that a camera draws into.
class RawImage : public Graphic {
    QUOR_TYPE(RawImage);

public:
    const Ref<Texture>& GetTexture() const { return m_Texture; }
    void SetTexture(const Ref<Texture>& texture) { SetAndRedraw(m_Texture, texture); }
    const Rect& UvRect() const { return m_UvRect; }
    void SetUvRect(const Rect& uv) { SetAndRedraw(m_UvRect, uv); }

    void Paint(Brush& brush) override;

private:
    Ref<Texture> m_Texture;
    Rect m_UvRect{0, 0, 1, 1};
};

} // namespace engine
