#pragma once

#include <string>
#include <vector>

#include "engine/text/text_layout.h"
#include "engine/ui/graphics/graphic.h"

namespace engine {

/// A label. Best fit only ever shrinks it from its font size. Unlike other graphics it is no raycast target unless it
/// is made one.
class Text : public Graphic {
    QUOR_TYPE(Text);

public:
    Text();

    const std::string& GetText() const { return m_Text; }
    virtual void SetText(std::string text);

    int FontSize() const { return m_Settings.FontSize; }
    void SetFontSize(int size) { SetAndLayOut(m_Settings.FontSize, size); }
    FontStyle GetFontStyle() const { return m_Settings.Style; }
    void SetFontStyle(FontStyle style) { SetAndLayOut(m_Settings.Style, style); }
    TextAnchor Alignment() const { return m_Settings.Alignment; }
    void SetAlignment(TextAnchor alignment) { SetAndRedraw(m_Settings.Alignment, alignment); }
    HorizontalWrapMode HorizontalOverflow() const { return m_Settings.HorizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode) { SetAndLayOut(m_Settings.HorizontalOverflow, mode); }
    VerticalWrapMode VerticalOverflow() const { return m_Settings.VerticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode) { SetAndRedraw(m_Settings.VerticalOverflow, mode); }
    const TextSettings& Settings() const { return m_Settings; }
    void SetSettings(const TextSettings& settings) { SetAndLayOut(m_Settings, settings); }

    /// In canvas units, whatever the canvas's scale. The height is that at the rectangle's width, or at the one given.
    float PreferredWidth() const;
    float PreferredHeight() const;
    float PreferredHeight(float width) const;

    LayoutSizes WantedSizes(UiAxis axis) const override;
    void Paint(Brush& brush) override;

private:
    /// What the kept quads were made from, besides the text.
    struct QuadSource {
        TextSettings Settings;
        Vector2 Box{0, 0};
        TextPaint Look;
        uint32_t AtlasGeneration = 0;

        bool operator==(const QuadSource&) const = default;
    };

    const TextLayout& CurrentLayout() const;
    TextPaint CurrentPaint(float pixelsPerUnit) const;
    void UpdateQuads(const TextPaint& paint);

    std::string m_Text;
    TextSettings m_Settings{.FontSize = 40, .Alignment = TextAnchor::MiddleCenter, .MinSize = 16};

    mutable TextLayout m_Layout;
    QuadSource m_QuadSource;
    std::string m_QuadText;
    std::vector<GlyphQuad> m_Quads;
};

/// Beside a text: draws a displaced copy behind it.
class Shadow : public UiBehaviour {
    QUOR_TYPE(Shadow);

public:
    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& color) { SetAndRedraw(m_Color, color); }

    void AddTo(TextPaint& paint) const;

private:
    Color m_Color{0, 0, 0, 0.5f};
    Vector2 m_Offset{0, -4};
};

/// Beside a text: draws an edge round its letters.
class Outline : public UiBehaviour {
    QUOR_TYPE(Outline);

public:
    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& color) { SetAndRedraw(m_Color, color); }

    void AddTo(TextPaint& paint) const;

private:
    Color m_Color = Color::Black;
    float m_Width = 3;
};

} // namespace engine
