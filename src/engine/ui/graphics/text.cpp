/*
 * Lays a string out as glyph quads and paints them through a brush. The quads are kept between
 * paints and made anew only when the text, the settings, the box, the look or the atlas generation
 * has changed. Measuring and painting share one layout object, which `CurrentLayout` brings up to
 * date before it is used.
 */
#include "engine/ui/graphics/text.h"

#include "engine/reflect/register.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/graphics/brush.h"

QUOR_REGISTER(engine::Text) {
    QUOR_FIELD(m_Text);
    // `MaxSize` has no entry here, because `CurrentLayout` derives it from the font size.
    QUOR_FIELD(m_Settings.FontSize).Key("FontSize");
    QUOR_FIELD(m_Settings.Style).Key("Style");
    QUOR_FIELD(m_Settings.LineSpacing).Key("LineSpacing");
    QUOR_FIELD(m_Settings.RichText).Key("RichText");
    QUOR_FIELD(m_Settings.Alignment).Key("Alignment");
    QUOR_FIELD(m_Settings.HorizontalOverflow).Key("HorizontalOverflow");
    QUOR_FIELD(m_Settings.VerticalOverflow).Key("VerticalOverflow");
    QUOR_FIELD(m_Settings.BestFit).Key("BestFit");
    QUOR_FIELD(m_Settings.MinSize).Key("MinSize");
}

QUOR_REGISTER(engine::Shadow) {
    QUOR_FIELDS(m_Color, m_Offset);
}

QUOR_REGISTER(engine::Outline) {
    QUOR_FIELDS(m_Color, m_Width);
}

namespace engine {

namespace {

Vector4 ToVector(const Color& color) {
    return {color.r, color.g, color.b, color.a};
}

} // namespace

Text::Text() {
    SetRaycastTarget(false);
}

void Text::SetText(std::string text) {
    SetAndLayOut(m_Text, text);
}

float Text::PreferredWidth() const {
    return CurrentLayout().PreferredWidth();
}

float Text::PreferredHeight() const {
    // Depends on the width as it stands, so a layout has to settle the horizontal axis before it
    // asks for the height.
    return PreferredHeight(GetRectTransform()->Size().x);
}

float Text::PreferredHeight(float width) const {
    return CurrentLayout().PreferredHeight(width);
}

LayoutSizes Text::WantedSizes(UiAxis axis) const {
    // Rounded up so that the box is never a fraction smaller than the text: 83.2 asks for 84.
    return {.Preferred = std::ceil(axis == UiAxis::Horizontal ? PreferredWidth() : PreferredHeight())};
}

void Text::Paint(Brush& brush) {
    if (m_Text.empty()) return;
    UpdateQuads(CurrentPaint(brush.PixelsPerUnit()));

    brush.UseTexture(GlyphAtlas::Shared().GetTexture());
    // One snapped origin serves all quads, so the label moves as a whole and the spacing between
    // its glyphs is kept.
    const Vector2 origin = brush.SnapToPixels(GetRectTransform()->GetRect().Min());
    for (const GlyphQuad& quad : m_Quads) {
        // The label's own alpha comes in here, once and for every quad, so it fades whatever the
        // quads contain.
        brush.AddRect(Rect::FromMinMax(origin + quad.Min, origin + quad.Max), Rect::FromMinMax(quad.UvMin, quad.UvMax),
                      {quad.Tint.x, quad.Tint.y, quad.Tint.z, quad.Tint.w * GetColor().a});
    }
}

const TextLayout& Text::CurrentLayout() const {
    TextSettings settings = m_Settings;
    settings.MaxSize = settings.FontSize;
    // A copy is adjusted, so the stored minimum survives a small font size: with 16 and a font
    // size of 12, both limits are 12 for now.
    settings.MinSize = std::min(settings.MinSize, settings.MaxSize);
    m_Layout.Set(m_Text, settings);
    return m_Layout;
}

// The colour's alpha is left to the brush, so that a fading text keeps its quads.
TextPaint Text::CurrentPaint(float pixelsPerUnit) const {
    TextPaint paint{.Fill = ToVector(GetColor().WithAlpha(1)), .PixelsPerUnit = pixelsPerUnit};
    // Looked up at every paint. A shadow or outline that was switched or recoloured thus shows up
    // as a different look in `UpdateQuads`.
    if (const Ref<Shadow> shadow = FindEnabled<Shadow>(*GetRectTransform())) shadow->AddTo(paint);
    if (const Ref<Outline> outline = FindEnabled<Outline>(*GetRectTransform())) outline->AddTo(paint);
    return paint;
}

void Text::UpdateQuads(const TextPaint& paint) {
    // The kept quads hold atlas coordinates, hence the generation. It is read before new quads are
    // made, so if making them raises it, the next paint makes them again.
    const QuadSource source{m_Settings, GetRectTransform()->Size(), paint, GlyphAtlas::Shared().Generation()};
    if (source == m_QuadSource && m_Text == m_QuadText) return;
    m_QuadSource = source;
    m_QuadText = m_Text;
    m_Quads.clear();
    CurrentLayout().AppendQuads(source.Box, paint, m_Quads);
}

void Shadow::AddTo(TextPaint& paint) const {
    paint.ShadowOffset = m_Offset;
    paint.ShadowColor = ToVector(m_Color);
}

void Outline::AddTo(TextPaint& paint) const {
    paint.OutlineWidth = m_Width;
    paint.OutlineColor = ToVector(m_Color);
}

} // namespace engine
