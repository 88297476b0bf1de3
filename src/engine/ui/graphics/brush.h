#pragma once

#include <array>
#include <vector>

#include "engine/gfx/draw_list.h"

namespace engine {

/// Takes the shapes of one graphic, all of one texture, from the graphic's own space into its canvas's.
class Brush {
public:
    /// `origin` is a point of the canvas that lies on a corner between pixels.
    void SetPixelGrid(Vector2 origin, float pixelsPerUnit);
    /// Forgets the last graphic but keeps the memory. `tint` multiplies every colour that follows.
    void Begin(const Matrix4& toCanvas, const Color& tint);
    /// Adds the shapes to a list, unless the state's clip rectangle hides them all.
    void CommitTo(DrawList& list, const DrawState& state) const;

    /// Screen pixels per canvas unit.
    float PixelsPerUnit() const { return m_PixelsPerUnit; }
    /// The nearest point that lies on the pixel grid. A graphic that is turned or scaled can't be sharp anyway, and
    /// gets the point back.
    Vector2 SnapToPixels(Vector2 point) const;

    void UseTexture(const Ref<Texture>& texture) { m_Texture = texture; }
    void AddRect(const Rect& area, const Rect& uv, const Color& color);
    /// The corners go round the edge.
    void AddQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs, const Color& color);

private:
    Rect Extent() const;

    Matrix4 m_ToCanvas{1.0f};
    Color m_Tint;
    float m_PixelsPerUnit = 1;
    Vector2 m_PixelOrigin{0, 0};
    Ref<Texture> m_Texture;
    std::vector<DrawVertex> m_Vertices;
};

} // namespace engine
