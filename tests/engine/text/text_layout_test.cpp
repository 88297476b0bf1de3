/*
 * Lays out short strings and compares the resulting lines, sizes and glyph quads with values
 * worked out by hand or measured from other strings. Lay turns text and settings into a
 * TextLayout, and Quads passes that layout through AppendQuads to get positioned rectangles. Ink
 * goes from a quad back to the shared glyph atlas and adds up what is stored there. The atlas
 * outlives a single test, so checks compare glyphs or generations with each other, not with fixed
 * places in the atlas.
 */
#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/text/font_face.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/rich_text.h"
#include "engine/text/shaped_text.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// At this size a line is 50 high; the heights and anchor points expected below follow from that.
constexpr TextSettings Plain{.FontSize = 40};

TextLayout Lay(std::string_view text, const TextSettings& settings = Plain) {
    TextLayout layout;
    layout.Set(text, settings);
    return layout;
}

std::vector<GlyphQuad> Quads(const TextLayout& layout, glm::vec2 box = {1000, 200}, const TextPaint& paint = {}) {
    std::vector<GlyphQuad> quads;
    layout.AppendQuads(box, paint, quads);
    return quads;
}

std::vector<ShapedGlyph> Glyphs(std::string_view text) {
    return ShapedText(text, Plain).Paragraphs.at(0).Glyphs;
}

// Adds up the coverage inside the quad's part of the atlas. UVs count rows from the bottom while
// coverage is stored from the top row down, hence Side - 1 - y. The quad must belong to the
// atlas's current generation, or its UVs point at other glyphs.
int Ink(const GlyphQuad& quad) {
    const auto coverage = GlyphAtlas::Shared().Coverage();
    const glm::ivec2 min = quad.UvMin * float{GlyphAtlas::Side};
    const glm::ivec2 max = quad.UvMax * float{GlyphAtlas::Side};
    int ink = 0;
    for (int y = min.y; y < max.y; ++y) {
        for (int x = min.x; x < max.x; ++x) ink += coverage[(GlyphAtlas::Side - 1 - y) * GlyphAtlas::Side + x];
    }
    return ink;
}

TEST(TextLayout, WrapsWhereEachScriptAllows) {
    const struct {
        std::string Text, AsWideAs;
        Lines Expected;
    } cases[] = {
        {"one two three", "one two", {"one two", "three"}},
        {"one\n\ntwo  ", "one two", {"one", "", "two"}},
        {"mmmmm", "mm", {"mm", "mm", "m"}},
        {"mm", "i", {"m", "m"}},
        {"a 10\u00A0km", "10\u00A0km", {"a", "10\u00A0km"}},
        {"<b>one</b> two", "<b>one</b>", {"one", "two"}},
        {"전투를 시작합니다", "전투를 시작합", {"전투를", "시작합니다"}},
        {"ภาษาไทย", "ภาษาไท", {"ภาษา", "ไทย"}},
        {"שלום עולם טוב", "שלום עולם", {"שלום עולם", "טוב"}},
    };
    for (const auto& [text, asWideAs, expected] : cases) {
        // Measuring a second string keeps the cases free of font metrics. When even one letter is
        // too wide, as with "mm" in the width of "i", each line still takes one.
        const float width = Lay(asWideAs).PreferredWidth();
        EXPECT_EQ(Lay(text).Lines({width, 1000}), expected);
        EXPECT_FLOAT_EQ(Lay(text).PreferredHeight(width), 50.0f * static_cast<float>(expected.size())) << text;
    }
}

TEST(TextLayout, TruncatesWholeLinesButNeverTheFirst) {
    // Lines are 50 high, so 120 holds two (100) but not three (150).
    EXPECT_EQ(Lay("a\nb\nc").Lines({100, 120}), (Lines{"a", "b"}));
    EXPECT_EQ(Lay("a\nb\nc").Lines({100, 5}), Lines{"a"});
    const TextSettings overflow{.HorizontalOverflow = HorizontalWrapMode::Overflow,
                                .VerticalOverflow = VerticalWrapMode::Overflow};
    EXPECT_EQ(Lay("a b\nc", overflow).Lines({1, 1}), (Lines{"a b", "c"}));
}

TEST(TextLayout, BestFitTakesTheLargestSizeThatSplitsNoWord) {
    const TextLayout layout = Lay("Victory", {.BestFit = true, .MinSize = 10, .MaxSize = 90});
    // A box exactly as wide as the word at size 40 gives 40 back. Next, a height of 25 allows size
    // 20, as a line is 1.25 times the font size. The last two hit MaxSize and MinSize.
    EXPECT_EQ(layout.FittedFontSize({Lay("Victory").PreferredWidth(), 1000}), 40);
    EXPECT_EQ(layout.FittedFontSize({1000, 25}), 20);
    EXPECT_EQ(layout.FittedFontSize({1000, 1000}), 90);
    EXPECT_EQ(layout.FittedFontSize({1, 1}), 10);
}

TEST(TextLayout, AlignsWithinTheBox) {
    // Positions count from the box's lower left corner. In a box 200 high, the top line's centre
    // is at 200 - 25 = 175 and the bottom line's at 25.
    const auto centreAt = [](TextAnchor anchor) {
        const GlyphQuad quad = Quads(Lay("H", {.FontSize = 40, .Alignment = anchor})).at(0);
        return (quad.Min + quad.Max) / 2.0f;
    };
    EXPECT_LT(glm::distance(centreAt(TextAnchor::UpperLeft), {15, 175}), 1.5f);
    EXPECT_LT(glm::distance(centreAt(TextAnchor::MiddleCenter), {500, 100}), 1.5f);
    EXPECT_LT(glm::distance(centreAt(TextAnchor::LowerRight), {985, 25}), 1.5f);
}

TEST(TextLayout, ShapesEveryScriptAndReordersOnce) {
    // Glyph index 0 is what a font gives for a character that it lacks.
    for (const ShapedGlyph& glyph : Glyphs("Aé 한글 น้ำ مرحبا שלום 漢 ★")) EXPECT_NE(glyph.Index, 0u) << glyph.Character;

    std::vector<size_t> order;
    for (const ShapedGlyph& glyph : Glyphs("אב 12 cd")) order.push_back(glyph.Character);
    // The Hebrew start makes the line run right to left, so "cd" (6, 7) comes out leftmost, while
    // "12" (3, 4) keeps its own order. Indices count characters, not UTF-8 bytes.
    EXPECT_EQ(order, (std::vector<size_t>{6, 7, 5, 3, 4, 2, 1, 0}));

    EXPECT_NE(Glyphs("سس").back().Index, Glyphs("س").back().Index) << "Arabic letters join";
    EXPECT_EQ(Glyphs("\u1112\u1161\u11AB").size(), 1u) << "Korean letters form a syllable";
    EXPECT_FLOAT_EQ(Lay("ที่").PreferredWidth(), Lay("ท").PreferredWidth()) << "Thai marks stack";
}

TEST(TextLayout, TagsChangeColourSizeAndWeight) {
    const auto quads =
        Quads(Lay("H<COLOR=#FF000080>H</COLOR><size=80>H</size><b>H</b>"), {1000, 200}, {.Fill{0, 1, 0, 0.5f}});
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].Tint, glm::vec4(0, 1, 0, 0.5f));
    // The tag's alpha multiplies the fill's: 128/255 * 0.5 = 64/255. The untagged quad takes the
    // fill as it is.
    EXPECT_EQ(quads[1].Tint, glm::vec4(1, 0, 0, 64 / 255.0f));
    // Twice the font size covers four times the area.
    EXPECT_NEAR(Ink(quads[2]) / static_cast<double>(Ink(quads[0])), 4, 0.1);
    EXPECT_GT(Ink(quads[3]), Ink(quads[0]) * 1.2);
    EXPECT_EQ(Lay("<b>x</b>", {.RichText = false}).Lines({1000, 100}), Lines{"<b>x</b>"});
}

TEST(TextLayout, ShadowAndOutlineLieUnderTheFill) {
    const auto quads = Quads(Lay("o"), {100, 100}, {.OutlineWidth = 3, .ShadowOffset{0, -4}});
    ASSERT_EQ(quads.size(), 3u);
    // The quads come as shadow, outline, fill, so later ones lie on top. The shadow is the
    // outlined shape moved by the offset, and the outline starts 3 further out on both axes.
    EXPECT_EQ(quads[0].Min, quads[1].Min + glm::vec2(0, -4));
    EXPECT_EQ(quads[1].Min, quads[2].Min - 3.0f);
    EXPECT_GT(Ink(quads[1]), Ink(quads[2]) * 2);
}

TEST(TextLayout, BadInputIsShownAndLoggedOnce) {
    int warnings = 0;
    const auto listener = Log::AddListener([&](LogLevel, std::string_view) { ++warnings; });
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(Lay("a\xFFz").Lines({1000, 100}), Lines{"a\uFFFDz"});
        EXPECT_EQ(Lay("<b>a</i>z").Lines({1000, 100}), Lines{"az"});
        EXPECT_EQ(Lay("1 < 2 <size=x>").Lines({1000, 100}), Lines{"1 < 2 <size=x>"});
        EXPECT_FALSE(FontFace("/etc/passwd").Has(U'a'));
    }
    Log::RemoveListener(listener);
    // Both passes together give three messages, so the second does not repeat those of the first.
    EXPECT_EQ(warnings, 3);
}

TEST(RichText, StrippingLeavesEverythingButKnownTagsAsItWas) {
    const std::pair<std::string, std::string> cases[] = {
        {"<color=#FF7800FF>[Login]</color> Sign-in failed", "[Login] Sign-in failed"},
        {"<b>bold</b> <i>and</i> <size=40>big</size> <color=red>red</color>", "bold and big red"},
        {"a < b > c, <unknown>, <color=#FF7800FF", "a < b > c, <unknown>, <color=#FF7800FF"},
        {"\xff<b>\xfe</b>", "\xff\xfe"},
    };
    for (const auto& [text, plain] : cases) EXPECT_EQ(StripRichTextTags(text), plain) << text;
}

TEST(GlyphAtlas, StartsAfreshWhenFullAndKeepsTheCurrentTextWhole) {
    const uint32_t first = GlyphAtlas::Shared().Generation();
    const TextLayout layout = Lay("ABCDEFGHKMNOPQRSUVWXYZ", {.FontSize = 190});
    std::vector<GlyphQuad> quads;
    // Each wider outline needs new glyph images, which fills the atlas until it starts a new
    // generation. The quads kept are those of the call during which that happened.
    for (float outline = 1; GlyphAtlas::Shared().Generation() == first; ++outline) {
        quads = Quads(layout, {9000, 300}, {.OutlineWidth = outline});
    }
    for (const GlyphQuad& quad : quads) {
        EXPECT_GT(Ink(quad), 0);
        // The letters are all different, and so are a letter's fill and outline. Two quads with
        // one UvMin would mean that a glyph placed before the restart had its spot given away.
        EXPECT_EQ(std::ranges::count(quads, quad.UvMin, &GlyphQuad::UvMin), 1);
    }
}

} // namespace
} // namespace engine
