#pragma once

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// How far across an anchor lies: 0 left, 0.5 centre, 1 right.
constexpr float HorizontalFraction(TextAnchor anchor) {
    const int column = static_cast<int>(anchor) % 3;
    return static_cast<float>(column) / 2;
}

/// How far down an anchor lies: 0 upper, 0.5 middle, 1 lower.
constexpr float VerticalFraction(TextAnchor anchor) {
    const int row = static_cast<int>(anchor) / 3;
    return static_cast<float>(row) / 2;
}

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
/// Truncation drops whole lines, but never the first.
enum class VerticalWrapMode { Truncate, Overflow };

/// Everything but the text and its box that decides where glyphs go. Sizes are in the units of the box.
struct TextSettings {
    int FontSize = 14;
    FontStyle Style = FontStyle::Normal;
    float LineSpacing = 1;
    /// Reads the tags `b`, `i`, `size=N` and `color=#RRGGBB[AA]` or `color=name`.
    bool RichText = true;
    TextAnchor Alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode HorizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode VerticalOverflow = VerticalWrapMode::Truncate;
    /// Uses the largest size from `MinSize` to `MaxSize` at which the text fits its box with no word split.
    bool BestFit = false;
    int MinSize = 10;
    int MaxSize = 40;

    bool operator==(const TextSettings&) const = default;
};

} // namespace engine
