#include "engine/text/glyph_atlas.h"

#include "engine/base/containers.h"
#include "engine/gfx/texture.h"
#include "engine/text/font_face.h"

namespace engine {

namespace {

/// White, so that filtering at a glyph's edge does not darken it.
constexpr Color32 Blank{255, 255, 255, 0};

} // namespace

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas;
    return atlas;
}

const Ref<Texture>& GlyphAtlas::GetTexture() {
    if (!m_Texture) m_Texture = New<Texture>(Bitmap(1, 1, Blank));
    return m_Texture;
}

void GlyphAtlas::Flush() {
    if (m_Unfilled.empty() && m_Unsent.empty()) return;
    const std::span<const uint8_t> coverage = Coverage();
    if (GetTexture()->Width() != Side) m_Texture->SetPixels(Bitmap(Side, Side, Blank));
    for (const GlyphCell& cell : std::exchange(m_Unsent, {})) {
        Bitmap picture(cell.Size.x, cell.Size.y, Blank);
        for (int y = 0; y < cell.Size.y; ++y) {
            const auto row = coverage.subspan((cell.Position.y + y) * Side + cell.Position.x);
            for (int x = 0; x < cell.Size.x; ++x) picture.At(x, y).a = row[x];
        }
        m_Texture->Write(picture, cell.Position.x, cell.Position.y);
    }
}

GlyphCell GlyphAtlas::Reserve(const GlyphKey& key) {
    if (const GlyphCell* known = FindValue(m_Cells, key)) return *known;
    GlyphCell cell = key.Face->Measure(key);
    if (cell.Size.x > Side || cell.Size.y > Side) cell = {};
    if (cell.Size.x > 0) {
        while (!TryPlace(cell)) StartAfresh();
        m_Unfilled.push_back(key);
    }
    return m_Cells[key] = cell;
}

std::span<const uint8_t> GlyphAtlas::Coverage() {
    m_Coverage.resize(size_t{Side} * Side);
    for (const GlyphKey& key : std::exchange(m_Unfilled, {})) {
        const GlyphCell& cell = m_Cells.at(key);
        key.Face->Rasterise(key, cell, m_Coverage.data(), Side);
        m_Unsent.push_back(cell);
    }
    return m_Coverage;
}

bool GlyphAtlas::TryPlace(GlyphCell& cell) {
    constexpr int ShelfStep = 8;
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
    m_Unsent.clear();
    m_Shelves.clear();
    m_Coverage.clear();
    ++m_Generation;
}

} // namespace engine
