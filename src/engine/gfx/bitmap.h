#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/color32.h"

namespace engine {

/// A part of a bitmap or texture, from its top-left corner.
struct PixelRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const PixelRect&) const = default;
};

/// RGBA pixels with straight alpha, the top row first.
class Bitmap {
public:
    static constexpr int MaxSide = 8192;

    Bitmap() = default;
    /// Throws `ArgumentException` for a side below 0 or above `MaxSide`.
    Bitmap(int width, int height, Color32 fill = Color32{0, 0, 0, 0});

    /// Reads a PNG or SVG file's bytes; throws `FormatException`.
    static Bitmap Decode(std::string_view bytes);
    /// Rasterises an SVG at a multiple of the size that it states; throws `FormatException`.
    static Bitmap DecodeSvg(std::string_view text, float scale = 1.0f);
    /// The extent that a PNG file states, without decoding it; none for any other bytes.
    static std::optional<PixelRect> MeasurePng(std::string_view bytes);
    std::string EncodePng() const;
    /// Makes the file's folder if need be; throws `IOException`.
    void SavePng(const std::filesystem::path& file) const;

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    bool IsEmpty() const { return m_Pixels.empty(); }
    std::span<Color32> Pixels() { return m_Pixels; }
    std::span<const Color32> Pixels() const { return m_Pixels; }
    /// Throws `OutOfRangeException`.
    Color32& At(int x, int y);
    Color32 At(int x, int y) const;

    /// Overwrites the pixels from (x, y) on with those of `source`, as far as they fit.
    void Paste(const Bitmap& source, int x, int y);
    void FlipRows();

private:
    size_t IndexAt(int x, int y) const;

    int m_Width = 0;
    int m_Height = 0;
    std::vector<Color32> m_Pixels;
};

} // namespace engine
