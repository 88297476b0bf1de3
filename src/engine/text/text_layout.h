#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/text/text_settings.h"

namespace engine {

struct ShapedText;

/// How laid-out text is coloured. Colours are straight RGBA from 0 to 1; the alpha of `Fill` fades all of it.
struct TextPaint {
    glm::vec4 Fill{1, 1, 1, 1};
    float OutlineWidth = 0;
    glm::vec4 OutlineColor{0, 0, 0, 1};
    /// There is no shadow while this is zero.
    glm::vec2 ShadowOffset{0, 0};
    glm::vec4 ShadowColor{0, 0, 0, 0.5f};
    /// Screen pixels per unit of the box, which decides how finely glyphs are rasterised.
    float PixelsPerUnit = 1;

    bool operator==(const TextPaint&) const = default;
};

/// One glyph to draw, from the lower left corner of the box with y up. `UvMin` belongs to `Min`; both are
/// coordinates in the texture of the `GlyphAtlas`.
struct GlyphQuad {
    glm::vec2 Min, Max;
    glm::vec2 UvMin, UvMax;
    glm::vec4 Tint;
};

/// Shapes, measures and places one text. It keeps the shaped form, so measuring and resizing are cheap. Text is given
/// in logical order; each paragraph takes its direction from its first letter.
class TextLayout {
public:
    /// Does no work: the text is shaped when it is first needed, and again only when it or its style changes.
    void Set(std::string_view text, const TextSettings& settings);

    /// The width with no wrapping, at `FontSize`.
    float PreferredWidth() const;
    /// The height of all lines in a box of this width, at `FontSize`. An empty text is one line high.
    float PreferredHeight(float width) const;
    /// The size that a box of this size gets: `FontSize`, or the best fit.
    int FittedFontSize(glm::vec2 box) const;
    /// The visible lines without their tags, in logical order.
    std::vector<std::string> Lines(glm::vec2 box) const;

    /// Adds shadows, then outlines, then fills. The quads hold until `GlyphAtlas::Generation` changes.
    void AppendQuads(glm::vec2 box, const TextPaint& paint, std::vector<GlyphQuad>& quads) const;

private:
    const ShapedText& Shaped() const;

    std::string m_Text;
    TextSettings m_Settings;
    mutable std::shared_ptr<const ShapedText> m_Shaped;
};

} // namespace engine
