/*
 * Collects the quads of one graphic as vertices in canvas space and hands them to a draw list as
 * one batch. `Begin` must come before the shapes, since each corner is transformed and tinted as
 * it is added. The pixel grid outlives `Begin` and serves only `SnapToPixels`.
 */
#include "engine/ui/graphics/brush.h"

namespace engine {

void Brush::SetPixelGrid(Vector2 origin, float pixelsPerUnit) {
    m_PixelOrigin = origin;
    m_PixelsPerUnit = pixelsPerUnit;
}

void Brush::Begin(const Matrix4& toCanvas, const Color& tint) {
    m_ToCanvas = toCanvas;
    m_Tint = tint;
    m_Texture = nullptr;
    m_Vertices.clear();
}

void Brush::CommitTo(DrawList& list, const DrawState& state) const {
    // The test for no vertices comes first, since the extent of nothing would be an inside-out,
    // infinite rectangle.
    if (m_Vertices.empty() || (state.Clip && !state.Clip->Overlaps(Extent()))) return;
    list.AddQuads(state, m_Texture, m_Vertices);
}

Vector2 Brush::SnapToPixels(Vector2 point) const {
    // The first two columns are where the x and y axes end up; only a pure shift leaves both
    // unchanged.
    if (Vector2(m_ToCanvas[0]) != Vector2(1, 0) || Vector2(m_ToCanvas[1]) != Vector2(0, 1)) return point;
    // At 2 pixels per unit, with no shift or origin, x = 10.3 lies at pixel 20.6, rounds to 21 and
    // comes back as 10.5.
    const Vector2 pixels = (point + Vector2(m_ToCanvas[3]) - m_PixelOrigin) * m_PixelsPerUnit;
    return point + (glm::round(pixels) - pixels) / m_PixelsPerUnit;
}

void Brush::AddRect(const Rect& area, const Rect& uv, const Color& color) {
    if (area.width <= 0 || area.height <= 0) return;
    const auto cornersOf = [](const Rect& rect) -> std::array<Vector2, 4> {
        return {rect.Min(), {rect.XMin(), rect.YMax()}, rect.Max(), {rect.XMax(), rect.YMin()}};
    };
    AddQuad(cornersOf(area), cornersOf(uv), color);
}

void Brush::AddQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs, const Color& color) {
    const Color32 tint = color * m_Tint;
    for (size_t i = 0; i < corners.size(); ++i) {
        // The matrix times (x, y, 0, 1), written out without the z column.
        const Vector4 position = m_ToCanvas[0] * corners[i].x + m_ToCanvas[1] * corners[i].y + m_ToCanvas[3];
        m_Vertices.push_back({Vector3(position), uvs[i], tint});
    }
}

Rect Brush::Extent() const {
    Vector2 min(Infinity);
    Vector2 max(-Infinity);
    for (const DrawVertex& vertex : m_Vertices) {
        min = glm::min(min, Vector2(vertex.Position));
        max = glm::max(max, Vector2(vertex.Position));
    }
    return Rect::FromMinMax(min, max);
}

} // namespace engine
