/*
 * Turns PNG and SVG bytes into RGBA pixels and pixels into PNG bytes through SDL, and copies,
 * flips and indexes those pixels. Decoding tells PNG from SVG by the header, and both paths end in
 * `ToBitmap`, which checks the size before it allocates. SDL's surfaces and streams sit in owning
 * pointers, so an exception on the way still releases them.
 */
#include "engine/gfx/bitmap.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <SDL_image.h>

#include "engine/base/exception.h"
#include "engine/base/files.h"
#include "engine/base/strings.h"

namespace engine {
namespace {

// Rows are handed to SDL as width * 4 bytes straight from the pixel vector, so a colour must have
// no padding.
static_assert(sizeof(Color32) == 4);

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using Stream = std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)>;

Surface Own(SDL_Surface* surface) {
    if (!surface) throw FormatException(fmt::format("The image cannot be read: {}", SDL_GetError()));
    return {surface, SDL_FreeSurface};
}

// The stream reads `bytes` in place without a copy, so they must outlive it.
Stream Reading(std::string_view bytes) {
    if (bytes.empty()) throw FormatException("The image is empty");
    return {SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), SDL_RWclose};
}

Stream AppendingTo(std::string& bytes) {
    SDL_RWops* stream = SDL_AllocRW();
    stream->hidden.unknown.data1 = &bytes;
    stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) {
        // SDL expects the number of objects written, not of bytes: 2 objects of 8 bytes append 16
        // and return 2.
        static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    stream->close = [](SDL_RWops* self) {
        SDL_FreeRW(self);
        return 0;
    };
    return {stream, SDL_RWclose};
}

void RequireUsableSize(double width, double height) {
    // The test is a negated range so that NaN, for which every comparison is false, is refused
    // too.
    if (!(width >= 1 && height >= 1 && width <= Bitmap::MaxSide && height <= Bitmap::MaxSide)) {
        throw FormatException(fmt::format("An image cannot be {} x {} pixels", width, height));
    }
}

Bitmap ToBitmap(const Surface& decoded) {
    RequireUsableSize(decoded->w, decoded->h);
    Bitmap bitmap(decoded->w, decoded->h);
    // The pixels go straight into the bitmap, but those of a palette or a colour key, which only a surface applies:
    // a large image then needs no third copy of itself while it is decoded.
    const Uint32 format = decoded->format->format;
    const bool plain = !SDL_ISPIXELFORMAT_INDEXED(format) && !SDL_HasColorKey(decoded.get());
    // The null of the plain case bypasses `Own`, which would throw on it.
    const Surface converted = plain ? Surface(nullptr, SDL_FreeSurface)
                                    : Own(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    const SDL_Surface& source = converted ? *converted : *decoded;
    // Source rows may be padded, so their own pitch is passed: 3 pixels of 3 bytes can take 12
    // bytes, not 9.
    if (SDL_ConvertPixels(source.w, source.h, source.format->format, source.pixels, source.pitch,
                          SDL_PIXELFORMAT_RGBA32, bitmap.Pixels().data(), source.w * 4) != 0) {
        throw FormatException(fmt::format("The image cannot be read: {}", SDL_GetError()));
    }
    return bitmap;
}

} // namespace

Bitmap::Bitmap(int width, int height, Color32 fill) : m_Width(width), m_Height(height) {
    if (width < 0 || height < 0 || width > MaxSide || height > MaxSide) {
        throw ArgumentException(fmt::format("A bitmap cannot be {} x {} pixels", width, height));
    }
    m_Pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

std::optional<PixelRect> Bitmap::MeasurePng(std::string_view bytes) {
    // The length is given because the literal holds zero bytes, at the first of which a plain
    // conversion would stop.
    constexpr std::string_view start{"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16};
    if (!bytes.starts_with(start) || bytes.size() < start.size() + 8) return std::nullopt;
    // Read here rather than through SDL, which a run that draws nothing never loads.
    const auto side = [&](size_t offset) {
        uint32_t value = 0;
        // Big-endian: 0, 0, 1, 44 gives 1 * 256 + 44 = 300. Without the cast, a signed char from
        // 0x80 up would set the higher bits.
        for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[start.size() + offset + i]);
        return value;
    };
    const uint32_t width = side(0);
    const uint32_t height = side(4);
    // A PNG with an unusable size throws here instead of returning none, so `Decode` refuses it
    // before decompressing anything.
    RequireUsableSize(width, height);
    return PixelRect{0, 0, static_cast<int>(width), static_cast<int>(height)};
}

Bitmap Bitmap::Decode(std::string_view bytes) {
    if (!MeasurePng(bytes)) return DecodeSvg(bytes);
    return ToBitmap(Own(IMG_LoadPNG_RW(Reading(bytes).get())));
}

Bitmap Bitmap::DecodeSvg(std::string_view text, float scale) {
    if (!Contains(text, "<svg")) throw FormatException("The image is neither PNG nor SVG");
    if (!Contains(text, "width") && !Contains(text, "viewBox")) throw FormatException("The SVG states no size");
    // At any other scale this first raster only supplies the stated size; the text is then drawn
    // anew, not stretched.
    const Surface plain = Own(IMG_LoadSVG_RW(Reading(text).get()));
    if (scale == 1.0f) return ToBitmap(plain);

    const float width = std::round(static_cast<float>(plain->w) * scale);
    const float height = std::round(static_cast<float>(plain->h) * scale);
    // Must precede the casts to int; 24 pixels at 0.01 round to 0 and are refused.
    RequireUsableSize(width, height);
    return ToBitmap(Own(IMG_LoadSizedSVG_RW(Reading(text).get(), static_cast<int>(width), static_cast<int>(height))));
}

std::string Bitmap::EncodePng() const {
    if (IsEmpty()) throw InvalidOperationException("An empty bitmap has no PNG form");
    // The surface borrows the pixels, and freeing it leaves them alone.
    const Surface surface = Own(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(m_Pixels.data()), m_Width,
                                                                   m_Height, 32, m_Width * 4, SDL_PIXELFORMAT_RGBA32));
    std::string bytes;
    // The 0 leaves closing to the temporary stream's owner; a 1 would close it twice.
    if (IMG_SavePNG_RW(surface.get(), AppendingTo(bytes).get(), 0) != 0) {
        throw IOException(fmt::format("The image cannot be encoded: {}", SDL_GetError()));
    }
    return bytes;
}

void Bitmap::SavePng(const std::filesystem::path& file) const {
    WriteFileAtomic(file, EncodePng());
}

Color32& Bitmap::At(int x, int y) {
    return m_Pixels[IndexAt(x, y)];
}

Color32 Bitmap::At(int x, int y) const {
    return m_Pixels[IndexAt(x, y)];
}

void Bitmap::Paste(const Bitmap& source, int x, int y) {
    // Clips to both bitmaps: 4 columns pasted at x = -2 give left 0 and right 2, read from source
    // column 2 on.
    const int left = std::max(x, 0);
    const int right = std::min(x + source.m_Width, m_Width);
    if (left >= right) return;
    for (int row = std::max(y, 0); row < std::min(y + source.m_Height, m_Height); ++row) {
        std::copy_n(&source.m_Pixels[source.IndexAt(left - x, row - y)], right - left, &At(left, row));
    }
}

void Bitmap::FlipRows() {
    // A bitmap of zero width can still have rows, and `At` would throw on them.
    if (IsEmpty()) return;
    for (int top = 0, bottom = m_Height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(&At(0, top), &At(0, top) + m_Width, &At(0, bottom));
    }
}

size_t Bitmap::IndexAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) {
        throw OutOfRangeException(fmt::format("({}, {}) is outside {} x {} pixels", x, y, m_Width, m_Height));
    }
    return static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x);
}

} // namespace engine
