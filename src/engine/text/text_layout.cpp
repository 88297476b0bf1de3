/*
 * Breaks shaped text into lines for a box and turns the visible glyphs into textured quads.
 * `TextLayout` keeps the text, the settings and a lazily made `ShapedText`; a `LineSet` is built
 * anew for each question, at the size in use. Drawing goes from the fitted size through
 * `VisibleLines` and `Place` to `Paint`, which reserves atlas cells. Line lengths are in font
 * sizes until multiplied by `Size`, and positions in the box have y running up.
 */
#include "engine/text/text_layout.h"

#include "engine/base/strings.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/shaped_text.h"
#include "engine/text/unicode.h"

namespace engine {

namespace {

// Every face shares these, so a line is equally high in every script, and capitals sit in its middle.
constexpr float Ascent = 0.985f;
constexpr float Descent = 0.265f;
/// Lets a text fit a box that was sized from its own measures, whatever the rounding on the way.
constexpr float Slack = 0.01f;
constexpr float Unbounded = std::numeric_limits<float>::infinity();

/// Lengths are in font sizes, and `Baseline` runs down from the top of the first line.
struct Line {
    const Paragraph* Source;
    size_t Begin, End;
    float Width = 0;
    float Baseline = 0;
    float Bottom = 0;
};

/// A text broken into lines at one size.
class LineSet {
public:
    LineSet(const ShapedText& text, const TextSettings& settings, int size, float boxWidth)
        : Size(static_cast<float>(std::max(size, 1))), m_Text(text), m_Spacing(settings.LineSpacing) {
        const bool wraps = settings.HorizontalOverflow == HorizontalWrapMode::Wrap;
        for (const Paragraph& paragraph : text.Paragraphs)
            Wrap(paragraph, wraps ? (boxWidth + Slack) / Size : Unbounded);
    }

    // `Lines` is never empty here: each text has a paragraph, each paragraph gives a line even
    // when empty, and `Truncate` keeps the first.
    float Width() const { return std::ranges::max(Lines, {}, &Line::Width).Width * Size; }
    float Height() const { return Lines.back().Bottom * Size; }
    // A box that forces a break inside a word doesn't count as fitting, which makes best fit
    // choose a smaller size.
    bool Fits(glm::vec2 box) const { return !m_SplitsWord && Width() <= box.x + Slack && Height() <= box.y + Slack; }

    void Truncate(float height) {
        while (Lines.size() > 1 && Height() > height + Slack) Lines.pop_back();
    }

    float Size;
    std::vector<Line> Lines;

private:
    void Wrap(const Paragraph& paragraph, float width) {
        size_t begin = paragraph.Begin;
        do {
            const size_t end = FindLineEnd(begin, paragraph.End, width);
            AddLine({&paragraph, begin, end});
            begin = end;
        } while (begin < paragraph.End);
    }

    size_t FindLineEnd(size_t begin, size_t end, float width) {
        size_t wordStart = begin;
        size_t clusterStart = begin;
        float used = 0;
        for (size_t i = begin; i < end; ++i) {
            const ShapedText::Cell& cell = m_Text.Cells[i];
            if (cell.BeginsCluster) clusterStart = i;
            if (cell.BeginsCluster && cell.MayBeginLine) wordStart = i;
            used += cell.Advance;
            // Spaces may hang over the edge, and the first cluster is taken however wide it is;
            // otherwise a line could be empty and `Wrap` would not advance.
            if (used <= width || clusterStart == begin || IsSpace(i)) continue;
            // With advances of 0.5 and a width of 2, "ab cd" passes the limit at d and breaks
            // before c. "abcde" has no such place and is split before e.
            if (wordStart > begin) return wordStart;
            m_SplitsWord = true;
            return clusterStart;
        }
        return end;
    }

    void AddLine(Line line) {
        while (line.End > line.Begin && IsSpace(line.End - 1)) --line.End;
        float scale = line.Begin == line.End ? 1 : 0;
        for (size_t i = line.Begin; i < line.End; ++i) {
            line.Width += m_Text.Cells[i].Advance;
            scale = std::max(scale, m_Text.Cells[i].Scale);
        }
        line.Baseline = Ascent * scale;
        if (!Lines.empty()) {
            const Line& above = Lines.back();
            // Spacing scales the distance between baselines and leaves the first line alone: at
            // scale 1 they are 0.265 + 0.985 = 1.25 apart with spacing 1, and 2.5 with spacing 2.
            line.Baseline = above.Baseline + (above.Bottom - above.Baseline + line.Baseline) * m_Spacing;
        }
        line.Bottom = line.Baseline + Descent * scale;
        Lines.push_back(line);
    }

    bool IsSpace(size_t index) const { return Unicode::IsSpace(m_Text.Text.Characters[index]); }

    const ShapedText& m_Text;
    float m_Spacing;
    bool m_SplitsWord = false;
};

LineSet VisibleLines(const ShapedText& text, const TextSettings& settings, int size, glm::vec2 box) {
    LineSet lines(text, settings, size, box.x);
    if (settings.VerticalOverflow == VerticalWrapMode::Truncate) lines.Truncate(box.y);
    return lines;
}

/// A glyph at its place in the box.
struct PlacedGlyph {
    const ShapedGlyph* Shape;
    glm::vec2 Pen;
    float Size;
    std::optional<glm::vec4> Tint;
};

std::vector<PlacedGlyph> Place(const ShapedText& text, const LineSet& lines, TextAnchor anchor, glm::vec2 box) {
    std::vector<PlacedGlyph> placed;
    // A fraction of 0 puts the text at the top, 1 at the bottom. In a box 100 high, 40 of text at
    // 0.5 has its top at 70.
    const float top = box.y - (box.y - lines.Height()) * VerticalFraction(anchor);
    for (const Line& line : lines.Lines) {
        glm::vec2 pen((box.x - line.Width * lines.Size) * HorizontalFraction(anchor), top - line.Baseline * lines.Size);
        for (const ShapedGlyph& glyph : line.Source->Glyphs) {
            // Glyphs run from left to right, not in character order, so the whole paragraph is
            // searched for each line. The glyphs of trimmed spaces drop out here, in keeping with
            // the line's width.
            if (glyph.Character < line.Begin || glyph.Character >= line.End) continue;
            placed.push_back({&glyph, pen + glyph.Offset * lines.Size, text.Cells[glyph.Character].Scale * lines.Size,
                              text.Text.Styles[glyph.Character].Tint});
            pen.x += glyph.Advance * lines.Size;
        }
    }
    return placed;
}

/// Large sizes share pictures, as they would soon fill the atlas and scale well.
int RasterSize(float pixels) {
    constexpr float Smallest = 4, LargestExact = 48, Step = 8, Largest = 192;
    if (!(pixels > Smallest)) return static_cast<int>(Smallest);
    // 30.4 gives 30, 50 gives 56 and 300 gives 192; the quad stretches the picture to its true
    // size.
    return static_cast<int>(pixels <= LargestExact ? std::round(pixels)
                                                   : std::min(std::ceil(pixels / Step) * Step, Largest));
}

void AppendQuad(const PlacedGlyph& glyph, float pixelsPerUnit, float outline, glm::vec2 shift, glm::vec4 tint,
                std::vector<GlyphQuad>& quads) {
    const int pixels = RasterSize(glyph.Size * pixelsPerUnit);
    const float unitsPerPixel = glyph.Size / static_cast<float>(pixels);
    // A glyph of size 24 at 2 pixels per unit is drawn with 48 pixels of 0.5 units, so an outline
    // of 1 makes 8 quarter pixels. The outline is capped at half the glyph's size.
    const int quarters =
        outline > 0 ? static_cast<int>(std::ceil(std::min(outline, glyph.Size / 2) / unitsPerPixel * 4)) : 0;
    const GlyphCell cell = GlyphAtlas::Shared().Reserve({glyph.Shape->Face, glyph.Shape->Index, pixels, quarters});
    if (cell.Size.x == 0) return;

    const glm::vec2 min = glyph.Pen + shift + glm::vec2(cell.Bearing.x, cell.Bearing.y - cell.Size.y) * unitsPerPixel;
    const float side = GlyphAtlas::Side;
    // Atlas rows run down but v runs up: a cell of 16 rows at the top has its lower edge at (2048
    // - 16) / 2048.
    const glm::vec2 uvMin = glm::vec2(cell.Position.x, side - static_cast<float>(cell.Position.y + cell.Size.y)) / side;
    quads.push_back(
        {min, min + glm::vec2(cell.Size) * unitsPerPixel, uvMin, uvMin + glm::vec2(cell.Size) / side, tint});
}

void Paint(const std::vector<PlacedGlyph>& glyphs, const TextPaint& paint, std::vector<GlyphQuad>& quads) {
    const glm::vec4 fade(1, 1, 1, paint.Fill.a);
    // A layer covers all glyphs before the next begins, so an outline cannot lie over a
    // neighbour's fill. A color tag gives only its alpha here; its color goes to the fill alone.
    const auto addLayer = [&](float outline, glm::vec2 shift, glm::vec4 color) {
        for (const PlacedGlyph& glyph : glyphs) {
            const glm::vec4 tagFade(1, 1, 1, glyph.Tint ? glyph.Tint->a : 1);
            AppendQuad(glyph, paint.PixelsPerUnit, outline, shift, color * fade * tagFade, quads);
        }
    };
    if (paint.ShadowOffset != glm::vec2(0)) addLayer(paint.OutlineWidth, paint.ShadowOffset, paint.ShadowColor);
    if (paint.OutlineWidth > 0) addLayer(paint.OutlineWidth, {}, paint.OutlineColor);
    for (const PlacedGlyph& glyph : glyphs) {
        AppendQuad(glyph, paint.PixelsPerUnit, 0, {}, glyph.Tint ? *glyph.Tint * fade : paint.Fill, quads);
    }
}

} // namespace

void TextLayout::Set(std::string_view text, const TextSettings& settings) {
    // Only these change the shaped text; font size is among them because a tagged size is stored
    // as a multiple of it. Alignment, spacing and wrapping are applied later.
    if (text != m_Text || settings.Style != m_Settings.Style || settings.RichText != m_Settings.RichText ||
        settings.FontSize != m_Settings.FontSize) {
        m_Text = text;
        m_Shaped.reset();
    }
    m_Settings = settings;
}

float TextLayout::PreferredWidth() const {
    return LineSet(Shaped(), m_Settings, m_Settings.FontSize, Unbounded).Width();
}

float TextLayout::PreferredHeight(float width) const {
    return LineSet(Shaped(), m_Settings, m_Settings.FontSize, width).Height();
}

int TextLayout::FittedFontSize(glm::vec2 box) const {
    if (!m_Settings.BestFit) return m_Settings.FontSize;
    int smallest = std::max(m_Settings.MinSize, 1);
    int largest = m_Settings.MaxSize;
    while (smallest < largest) {
        // Rounded up, so that `smallest = size` makes progress when the two are one apart. From 10
        // to 20, with 16 the largest that fits, it tries 15, 18, 16 and 17. The minimum is
        // returned even if it doesn't fit.
        const int size = smallest + (largest - smallest + 1) / 2;
        if (LineSet(Shaped(), m_Settings, size, box.x).Fits(box)) {
            smallest = size;
        } else {
            largest = size - 1;
        }
    }
    return smallest;
}

std::vector<std::string> TextLayout::Lines(glm::vec2 box) const {
    const LineSet lines = VisibleLines(Shaped(), m_Settings, FittedFontSize(box), box);
    const std::u32string_view characters = Shaped().Text.Characters;
    std::vector<std::string> texts;
    for (const Line& line : lines.Lines) {
        texts.push_back(EncodeUtf8(characters.substr(line.Begin, line.End - line.Begin)));
    }
    return texts;
}

void TextLayout::AppendQuads(glm::vec2 box, const TextPaint& paint, std::vector<GlyphQuad>& quads) const {
    if (m_Text.empty()) return;
    const LineSet lines = VisibleLines(Shaped(), m_Settings, FittedFontSize(box), box);
    const std::vector<PlacedGlyph> glyphs = Place(Shaped(), lines, m_Settings.Alignment, box);

    const size_t first = quads.size();
    const uint32_t generation = GlyphAtlas::Shared().Generation();
    Paint(glyphs, paint, quads);
    // A restart of the atlas while painting leaves the earlier quads of this call with cells that
    // are gone. They are dropped and made again, while the caller's quads before `first` stay.
    if (GlyphAtlas::Shared().Generation() == generation) return;
    quads.resize(first);
    Paint(glyphs, paint, quads);
}

const ShapedText& TextLayout::Shaped() const {
    if (!m_Shaped) m_Shaped = std::make_shared<ShapedText>(m_Text, m_Settings);
    return *m_Shaped;
}

} // namespace engine
