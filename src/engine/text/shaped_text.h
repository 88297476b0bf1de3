#pragma once

#include <string_view>
#include <vector>

#include "engine/text/rich_text.h"
#include "engine/text/text_settings.h"

namespace engine {

class FontFace;

/// A glyph as shaping placed it. Lengths are in font sizes.
struct ShapedGlyph {
    FontFace* Face;
    uint32_t Index;
    /// The first of the characters that it stands for.
    size_t Character;
    float Advance;
    glm::vec2 Offset;
};

/// The characters between two line feeds, and their glyphs from left to right.
struct Paragraph {
    size_t Begin, End;
    std::vector<ShapedGlyph> Glyphs;
};

/// A text shaped once for every size and box. Glyphs are not hinted, so all lengths scale with the font size, and
/// the glyphs of a line keep the order that they have in their paragraph.
struct ShapedText {
    struct Cell {
        /// The character's size as a multiple of the font size.
        float Scale = 1;
        /// The width of the glyphs that begin at this character.
        float Advance = 0;
        bool BeginsCluster = false;
        bool MayBeginLine = false;
    };

    ShapedText(std::string_view text, const TextSettings& settings);

    StyledText Text;
    /// One for each character.
    std::vector<Cell> Cells;
    std::vector<Paragraph> Paragraphs;

private:
    void AddParagraph(size_t begin, size_t end);
    std::vector<FontFace*> ChooseFaces(size_t begin, size_t end) const;
};

} // namespace engine
