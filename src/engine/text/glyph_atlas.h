#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/ref.h"

namespace engine {

class CoverageTexture;
class FontFace;
class Texture;

/// One picture of a glyph.
struct GlyphKey {
    FontFace* Face;
    uint32_t Glyph;
    int PixelSize;
    /// How far the shape is grown on every side, in quarter pixels.
    int Outline;

    auto operator<=>(const GlyphKey&) const = default;
};

/// Where a glyph lies in the atlas, in pixels with rows running down.
struct GlyphCell {
    glm::ivec2 Position, Size;
    /// From the pen to the cell's upper left corner, with y up.
    glm::ivec2 Bearing;
};

/// The one picture that holds every glyph in use. Laying text out only reserves cells; they are filled when the
/// picture is asked for, so a run that draws nothing rasterises nothing.
class GlyphAtlas {
public:
    static constexpr int Side = 2048;

    static GlyphAtlas& Shared();

    /// Changes when the atlas was full and started afresh. Quads made under an earlier one must be made again.
    uint32_t Generation() const { return m_Generation; }

    /// The texture to draw quads with: white, with coverage as its alpha. It is the same object for the whole run, and
    /// holds the only copy of the coverage on the CPU.
    Ref<Texture> GetTexture();
    /// Brings the texture up to date. Call it before drawing; it costs nothing when no glyph is new.
    void Flush();

    GlyphCell Reserve(const GlyphKey& key);
    /// Fills the reserved cells and gives one byte of coverage for each pixel.
    std::span<const uint8_t> Coverage();

private:
    struct Shelf {
        int Top, Height, Used;
    };

    bool TryPlace(GlyphCell& cell);
    void StartAfresh();

    std::map<GlyphKey, GlyphCell> m_Cells;
    std::vector<GlyphKey> m_Unfilled;
    std::vector<Shelf> m_Shelves;
    Ref<CoverageTexture> m_Texture;
    uint32_t m_Generation = 0;
};

} // namespace engine
