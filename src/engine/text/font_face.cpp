/*
 * Finds an installed font for a character, measures its glyph and draws it into a cell of a larger
 * picture. For walks a fallback list chosen by style, and each font file is opened when it is
 * first asked about. Measure gives the cell a glyph needs, and Rasterise draws the same key into
 * it once the cell has a position. Both load the outline through TryLoadOutline, so they work from
 * the same shape.
 */
#include "engine/text/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include "engine/base/exception.h"
#include "engine/text/text_warning.h"

namespace engine {

namespace {

constexpr int Subpixels = 64;
/// An empty border keeps neighbouring cells out of filtered samples.
constexpr int Border = 1;

FT_Library Library() {
    static const FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) throw Exception("FreeType failed to start");
        return made;
    }();
    return library;
}

FontFace* Installed(const std::string& file) {
    static std::map<std::string, FontFace> faces;
    // A map never moves its elements, so these pointers stay valid as more fonts are added. The
    // face is made only when the file name is new.
    return &faces.try_emplace(file, "/usr/share/fonts/" + file).first->second;
}

std::vector<FontFace*> MakeFallbackOrder(bool bold, bool italic) {
    const std::string weight = bold ? "Bold" : "Regular";
    const std::string slanted = bold ? "BoldItalic" : "Italic";
    std::vector<FontFace*> order{Installed("truetype/noto/NotoSans-" + (italic ? slanted : weight) + ".ttf")};
    for (const char* script : {"Arabic", "Hebrew", "Thai", "Devanagari"}) {
        order.push_back(Installed(fmt::format("truetype/noto/NotoSans{}-{}.ttf", script, weight)));
    }
    order.push_back(Installed("opentype/noto/NotoSansCJK-" + weight + ".ttc"));
    order.push_back(Installed("truetype/noto/NotoSansSymbols-" + weight + ".ttf"));
    order.push_back(Installed("truetype/noto/NotoSansSymbols2-Regular.ttf"));
    return order;
}

const std::vector<FontFace*>& FallbackOrder(bool bold, bool italic) {
    static std::vector<FontFace*> orders[2][2];
    auto& order = orders[bold][italic];
    if (order.empty()) order = MakeFallbackOrder(bold, italic);
    return order;
}

// The outline is given in quarters of a pixel: 6 gives 6 * 64 / 4 = 96 units, which is 1.5 pixels.
FT_Pos OutlineRadius(const GlyphKey& key) {
    return FT_Pos{key.Outline} * Subpixels / 4;
}

void Grow(FT_Glyph& glyph, FT_Pos radius) {
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(Library(), &stroker) != 0) return;
    FT_Stroker_Set(stroker, radius, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    // Keeps the outer border only, so the glyph grows outwards by the radius. The last argument
    // frees the old glyph as the new one takes its place.
    FT_Glyph_StrokeBorder(&glyph, stroker, false, true);
    FT_Stroker_Done(stroker);
}

} // namespace

FontFace::~FontFace() {
    if (m_Face) FT_Done_Face(m_Face);
}

FontFace* FontFace::For(char32_t character, bool bold, bool italic) {
    const auto& order = FallbackOrder(bold, italic);
    for (FontFace* face : order) {
        if (face->Has(character)) return face;
    }
    // No font has the character, so the first one that opens is given, whose own sign for a
    // missing glyph can be drawn.
    const auto first = std::ranges::find_if(order, &FontFace::TryOpen);
    return first == order.end() ? nullptr : *first;
}

bool FontFace::Has(char32_t character) {
    return TryOpen() && FT_Get_Char_Index(m_Face, character) != 0;
}

FT_FaceRec_* FontFace::AtSize(int pixels) {
    // The size belongs to the shared face and is set again only when it differs from the last one.
    if (std::exchange(m_Pixels, pixels) != pixels) FT_Set_Pixel_Sizes(m_Face, 0, static_cast<FT_UInt>(pixels));
    return m_Face;
}

GlyphCell FontFace::Measure(const GlyphKey& key) {
    if (!TryLoadOutline(key)) return {};
    FT_BBox box;
    // The control box may be larger than the visible shape but never cuts it off.
    FT_Outline_Get_CBox(&m_Face->glyph->outline, &box);
    const float margin = static_cast<float>(OutlineRadius(key)) / Subpixels + Border;
    // Rounds outwards to whole pixels. Without an outline the margin is 1, so an xMin of 70 units
    // gives 1.09 - 1, floored to 0, and an xMax of 600 gives 9.375 + 1, raised to 11: a cell 11
    // pixels wide.
    const glm::ivec2 min = glm::floor(glm::vec2(box.xMin, box.yMin) / float{Subpixels} - margin);
    const glm::ivec2 max = glm::ceil(glm::vec2(box.xMax, box.yMax) / float{Subpixels} + margin);
    return {.Size = max - min, .Bearing = {min.x, max.y}};
}

// The cell must come from Measure for the same key, or the shape will not fit it.
void FontFace::Rasterise(const GlyphKey& key, const GlyphCell& cell, uint8_t* picture, int pitch) {
    FT_Glyph glyph = nullptr;
    if (!TryLoadOutline(key) || FT_Get_Glyph(m_Face->glyph, &glyph) != 0) return;
    if (key.Outline > 0) Grow(glyph, OutlineRadius(key));

    FT_Outline& outline = reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
    // Moves the lower left corner of the cell to the origin. With a height of 14 and a top bearing
    // of 11 the cell reaches 3 pixels below the baseline, so the outline rises by 3 * 64 = 192
    // units.
    FT_Outline_Translate(&outline, FT_Pos{-cell.Bearing.x} * Subpixels,
                         FT_Pos{cell.Size.y - cell.Bearing.y} * Subpixels);
    // Describes just the cell as a window into the picture: the pitch is that of the whole
    // picture, so each row steps over the neighbouring cells.
    const FT_Bitmap target{.rows = static_cast<unsigned>(cell.Size.y),
                           .width = static_cast<unsigned>(cell.Size.x),
                           .pitch = pitch,
                           .buffer = picture + ptrdiff_t{cell.Position.y} * pitch + cell.Position.x,
                           .num_grays = 256,
                           .pixel_mode = FT_PIXEL_MODE_GRAY};
    FT_Outline_Get_Bitmap(Library(), &outline, &target);
    FT_Done_Glyph(glyph);
}

bool FontFace::TryOpen() {
    // Each file is tried once; a font that failed to open stays unavailable and is not read again.
    if (!std::exchange(m_Tried, true) && FT_New_Face(Library(), m_Path.c_str(), 0, &m_Face) != 0) {
        m_Face = nullptr;
        WarnAboutTextOnce("Cannot read the font " + m_Path);
    }
    return m_Face != nullptr;
}

bool FontFace::TryLoadOutline(const GlyphKey& key) {
    // Embedded bitmaps are refused because measuring and growing need an outline. A glyph without
    // points, such as a space, counts as not loaded and gets an empty cell.
    return FT_Load_Glyph(AtSize(key.PixelSize), key.Glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
           m_Face->glyph->outline.n_points > 0;
}

} // namespace engine
