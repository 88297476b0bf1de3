/*
 * Turns a text into positioned glyphs that hold for every font size. The constructor reads tags
 * and styles, makes a cell for each character and then adds a paragraph for each stretch between
 * line feeds. For a paragraph, `ChooseFaces` picks a face for each character, `Shape` has raqm
 * place the glyphs, and their advances are summed back into the cells. Characters, styles and
 * cells share one index, which line breaking relies on.
 */
#include "engine/text/shaped_text.h"

#include <raqm.h>

#include "engine/text/font_face.h"
#include "engine/text/unicode.h"

namespace engine {

namespace {

constexpr int ShapingPixels = 1000;
constexpr float UnitsPerEm = ShapingPixels * 64.0f;

StyledText ReadText(std::string_view text, const TextSettings& settings) {
    StyledText result = settings.RichText ? ParseRichText(text) : StyledText{Unicode::Decode(text)};
    result.Styles.resize(result.Characters.size());
    for (TagStyle& style : result.Styles) {
        style.Bold |= settings.Style == FontStyle::Bold || settings.Style == FontStyle::BoldAndItalic;
        style.Italic |= settings.Style == FontStyle::Italic || settings.Style == FontStyle::BoldAndItalic;
    }
    for (char32_t& character : result.Characters) {
        // Replaced one for one, not removed, so that characters and styles stay in step. U+200B
        // has no width.
        if (character < U' ' && character != U'\n') character = character == U'\t' ? U' ' : U'\u200B';
    }
    return result;
}

/// `Character` of the result counts from the start of `text`.
std::vector<ShapedGlyph> Shape(std::u32string_view text, const std::vector<FontFace*>& faces) {
    const std::unique_ptr<raqm_t, decltype(&raqm_destroy)> shaper(raqm_create(), raqm_destroy);
    raqm_set_text(shaper.get(), reinterpret_cast<const uint32_t*>(text.data()), text.size());
    raqm_set_freetype_load_flags(shaper.get(), FT_LOAD_NO_HINTING);
    for (size_t i = 0; i < text.size(); ++i) {
        // With no font at all, or when raqm fails below, the paragraph stays without glyphs and
        // its cells without width.
        if (!faces[i]) return {};
        raqm_set_freetype_face_range(shaper.get(), faces[i]->AtSize(ShapingPixels), i, 1);
    }
    if (!raqm_layout(shaper.get())) return {};

    size_t count = 0;
    const raqm_glyph_t* placed = raqm_get_glyphs(shaper.get(), &count);
    std::vector<ShapedGlyph> glyphs;
    glyphs.reserve(count);
    for (const raqm_glyph_t& glyph : std::span(placed, count)) {
        glyphs.push_back({faces[glyph.cluster], glyph.index, glyph.cluster,
                          static_cast<float>(glyph.x_advance) / UnitsPerEm,
                          glm::vec2(glyph.x_offset, glyph.y_offset) / UnitsPerEm});
    }
    return glyphs;
}

} // namespace

ShapedText::ShapedText(std::string_view text, const TextSettings& settings) : Text(ReadText(text, settings)) {
    const auto fontSize = static_cast<float>(std::max(settings.FontSize, 1));
    const std::vector<bool> lineStarts = Unicode::LineStarts(Text.Characters);
    for (size_t i = 0; i < lineStarts.size(); ++i) {
        // A tagged size of 40 at font size 20 gives 2, so tagged text grows and shrinks with the
        // rest under best fit.
        const auto& size = Text.Styles[i].Size;
        Cells.push_back({.Scale = size ? static_cast<float>(*size) / fontSize : 1, .MayBeginLine = lineStarts[i]});
    }
    // `<=` gives an empty text one empty paragraph, and a text that ends in a line feed an empty
    // last one.
    for (size_t begin = 0; begin <= Cells.size(); begin = Paragraphs.back().End + 1) {
        AddParagraph(begin, std::min(Text.Characters.find(U'\n', begin), Cells.size()));
    }
}

void ShapedText::AddParagraph(size_t begin, size_t end) {
    Paragraph& paragraph = Paragraphs.emplace_back(begin, end);
    if (begin == end) return;
    paragraph.Glyphs = Shape(std::u32string_view(Text.Characters).substr(begin, end - begin), ChooseFaces(begin, end));
    for (ShapedGlyph& glyph : paragraph.Glyphs) {
        glyph.Character += begin;
        Cell& cell = Cells[glyph.Character];
        glyph.Advance *= cell.Scale;
        glyph.Offset *= cell.Scale;
        cell.Advance += glyph.Advance;
        // Characters merged into an earlier one's cluster, as in a ligature, keep an advance of 0
        // and this flag unset, so no line is broken before them.
        cell.BeginsCluster = true;
    }
}

std::vector<FontFace*> ShapedText::ChooseFaces(size_t begin, size_t end) const {
    std::vector<FontFace*> faces;
    for (size_t i = begin; i < end; ++i) {
        const char32_t character = Text.Characters[i];
        FontFace* previous = faces.empty() ? nullptr : faces.back();
        // A change of face ends a run, and marks are only placed within theirs.
        const bool follows =
            previous && (character == U' ' || Unicode::IsAttached(character)) && previous->Has(character);
        faces.push_back(follows ? previous : FontFace::For(character, Text.Styles[i].Bold, Text.Styles[i].Italic));
    }
    return faces;
}

} // namespace engine
