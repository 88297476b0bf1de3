#pragma once

#include <cstdint>
#include <string>

#include "engine/text/glyph_atlas.h"

struct FT_FaceRec_;

namespace engine {

/// One font file, opened when it is first asked for a character and kept for the run. A file that cannot be read
/// is logged and has no characters.
class FontFace {
public:
    explicit FontFace(std::string path) : m_Path(std::move(path)) {}
    FontFace(const FontFace&) = delete;
    ~FontFace();

    /// The first face of the fallback order that has the character. With none it is the first face that opens,
    /// which shows a box; null when no font is installed.
    static FontFace* For(char32_t character, bool bold, bool italic);

    bool Has(char32_t character);
    /// The FreeType face, scaled to this many pixels to the em until the next call.
    FT_FaceRec_* AtSize(int pixels);

    /// The size and bearing of a glyph's cell, found without rasterising it. The size is zero for a blank.
    GlyphCell Measure(const GlyphKey& key);
    /// Draws the glyph into its cell of a cleared picture with rows of `pitch` bytes.
    void Rasterise(const GlyphKey& key, const GlyphCell& cell, uint8_t* picture, int pitch);

private:
    bool TryOpen();
    bool TryLoadOutline(const GlyphKey& key);

    std::string m_Path;
    FT_FaceRec_* m_Face = nullptr;
    bool m_Tried = false;
    int m_Pixels = 0;
};

} // namespace engine
