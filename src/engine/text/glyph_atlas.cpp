/*
 * Packs glyph pictures into one square coverage texture and rasterises them late. `Reserve`
 * measures a new glyph, gives it a place and queues its key; `Coverage` draws the queue, and
 * `Flush` calls it only when something waits. A full atlas is emptied as a whole, so cells handed
 * out before that no longer hold.
 */
#include "engine/text/glyph_atlas.h"

#include "engine/base/containers.h"
#include "engine/gfx/texture.h"
#include "engine/text/font_face.h"

namespace engine {

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas;
    return atlas;
}

Ref<Texture> GlyphAtlas::GetTexture() {
    if (!m_Texture) m_Texture = New<CoverageTexture>(Side, Side);
    return m_Texture;
}

void GlyphAtlas::Flush() {
    if (!m_Unfilled.empty()) Coverage();
}

GlyphCell GlyphAtlas::Reserve(const GlyphKey& key) {
    if (const GlyphCell* known = FindValue(m_Cells, key)) return *known;
    GlyphCell cell = key.Face->Measure(key);
    // A glyph larger than the whole texture is treated as a blank; it could not be placed even in
    // an empty atlas, and the loop below would not end.
    if (cell.Size.x > Side || cell.Size.y > Side) cell = {};
    if (cell.Size.x > 0) {
        while (!TryPlace(cell)) StartAfresh();
        m_Unfilled.push_back(key);
    }
    return m_Cells[key] = cell;
}

std::span<const uint8_t> GlyphAtlas::Coverage() {
    GetTexture();
    const std::span<uint8_t> coverage = m_Texture->Coverage();
    for (const GlyphKey& key : std::exchange(m_Unfilled, {})) {
        const GlyphCell& cell = m_Cells.at(key);
        key.Face->Rasterise(key, cell, coverage.data(), Side);
        m_Texture->MarkChanged(cell.Position.y, cell.Position.y + cell.Size.y);
    }
    return coverage;
}

bool GlyphAtlas::TryPlace(GlyphCell& cell) {
    constexpr int ShelfStep = 8;
    // Heights are rounded up to a multiple of 8, so glyphs of 17 and 23 rows share a shelf of 24.
    const int height = (cell.Size.y + ShelfStep - 1) / ShelfStep * ShelfStep;
    auto shelf = std::ranges::find_if(m_Shelves, [&](const Shelf& candidate) {
        return candidate.Height == height && candidate.Used + cell.Size.x <= Side;
    });
    if (shelf == m_Shelves.end()) {
        const int top = m_Shelves.empty() ? 0 : m_Shelves.back().Top + m_Shelves.back().Height;
        if (top + height > Side) return false;
        shelf = m_Shelves.insert(shelf, {top, height, 0});
    }
    cell.Position = {shelf->Used, shelf->Top};
    shelf->Used += cell.Size.x;
    return true;
}

void GlyphAtlas::StartAfresh() {
    m_Cells.clear();
    m_Unfilled.clear();
    m_Shelves.clear();
    if (m_Texture) {
        // `Rasterise` expects a cleared picture, so old coverage must go before its space is
        // handed out again.
        std::ranges::fill(m_Texture->Coverage(), uint8_t{0});
        m_Texture->MarkChanged(0, Side);
    }
    ++m_Generation;
}

} // namespace engine
