/*
 * Keeps an image in up to three forms, encoded bytes, CPU pixels and a GPU store, and moves it
 * from one to the next when it is asked for. New content goes through Resize, which marks all rows
 * stale; Write marks just the rows it touched. Store decodes, uploads the stale rows and then
 * drops the CPU pixels, and Pixels reads them back once no row is stale. Render targets and
 * coverage textures override Store; the latter keeps its own bytes and its own stale range.
 */
#include "engine/gfx/texture.h"

#include <algorithm>

#include "engine/base/exception.h"
#include "engine/base/log.h"
#include "engine/gfx/gl/stores.h"
#include "engine/gfx/graphics.h"
#include "engine/reflect/register.h"

namespace engine {
namespace {

constexpr int CheckerSide = 8;

Bitmap Checkerboard(int width, int height) {
    Bitmap board(width, height, Color::Black);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((x / CheckerSide + y / CheckerSide) % 2 == 0) board.At(x, y) = Color::Magenta;
        }
    }
    return board;
}

Bitmap Fallback(const Texture& texture, const FormatException& error, int width, int height) {
    Log::Error(fmt::format("The texture \"{}\" is broken. {}", texture.Name(), error.what()));
    return Checkerboard(width, height);
}

} // namespace

Texture::Texture() = default;

Texture::Texture(Bitmap pixels) {
    SetPixels(std::move(pixels));
}

Texture::~Texture() = default;

const Ref<Texture>& Texture::White() {
    static const Ref<Texture> white = New<Texture>(Bitmap(1, 1, Color::White));
    return white;
}

Vector2 Texture::Size() const {
    return Vector2(m_Width, m_Height);
}

Rect Texture::UvOf(const PixelRect& pixels) const {
    const Vector2 size = glm::max(Size(), 1.0f);
    // Pixel rows count from the top and texture coordinates from the bottom, so in a 64 by 64
    // texture the rectangle (0, 0, 16, 16) starts at v = (64 - 0 - 16) / 64 = 0.75.
    return {Vector2(pixels.X, m_Height - pixels.Y - pixels.Height) / size, Vector2(pixels.Width, pixels.Height) / size};
}

const Bitmap& Texture::Pixels() {
    Decode();
    // While rows are stale the store lacks them, so a read-back would give old pixels.
    const bool storeIsWhole = m_StaleBegin == m_StaleEnd;
    if (m_Pixels.IsEmpty() && m_Store && storeIsWhole) m_Pixels = m_Store->Read();
    return m_Pixels;
}

void Texture::SetPixels(Bitmap pixels) {
    Resize(pixels.Width(), pixels.Height());
    m_Encoded = {};
    m_Pixels = std::move(pixels);
}

void Texture::SetEncoded(std::string bytes) {
    try {
        const std::optional<PixelRect> extent = Bitmap::MeasurePng(bytes);
        // Bytes that do not measure as a PNG are taken for SVG, which is decoded at once.
        if (!extent) return SetPixels(Bitmap::DecodeSvg(bytes));
        Resize(extent->Width, extent->Height);
        m_Encoded = std::move(bytes);
        m_Pixels = {};
    } catch (const FormatException& error) {
        SetPixels(Fallback(*this, error, 2 * CheckerSide, 2 * CheckerSide));
    }
}

void Texture::Write(const Bitmap& pixels, int x, int y) {
    // Brings the whole image back to the CPU first, since Store lets the pixels go and Paste needs
    // them to write into.
    Pixels();
    m_Pixels.Paste(pixels, x, y);
    const int begin = std::clamp(y, 0, m_Pixels.Height());
    const int end = std::clamp(y + pixels.Height(), 0, m_Pixels.Height());
    Graphics::NoteContentChanged();
    const bool wasCurrent = m_StaleBegin == m_StaleEnd;
    // One range covers all changes: rows 2 to 4 and then 10 to 12 leave 2 to 12 to upload.
    m_StaleBegin = wasCurrent ? begin : std::min(m_StaleBegin, begin);
    m_StaleEnd = wasCurrent ? end : std::max(m_StaleEnd, end);
}

gl::TextureStore& Texture::Store() {
    if (m_Store && m_StaleBegin == m_StaleEnd) return *m_Store;
    Decode();
    // A texture without pixels borrows the store of the white one, whose single pixel ends the
    // recursion.
    if (m_Pixels.IsEmpty()) return White()->Store();
    if (!m_Store) m_Store = std::make_unique<gl::TextureStore>(m_Width, m_Height, gl::TextureStore::Use::Image);
    if (m_StaleBegin != m_StaleEnd) m_Store->Upload(m_Pixels, m_StaleBegin, m_StaleEnd);
    m_StaleBegin = m_StaleEnd = 0;
    // Nothing draws from the pixels on the CPU once the GPU has them; a reader gets them back from there.
    m_Pixels = {};
    return *m_Store;
}

void Texture::Resize(int width, int height) {
    Graphics::NoteContentChanged();
    // A store of the right size is kept; the stale range set below makes Texture::Store fill it
    // anew.
    if (width != m_Width || height != m_Height) m_Store.reset();
    m_Width = width;
    m_Height = height;
    m_StaleBegin = 0;
    m_StaleEnd = height;
}

void Texture::CopyUnregisteredState(const Asset& original) {
    const auto& source = static_cast<const Texture&>(original);
    Resize(source.m_Width, source.m_Height);
    m_Encoded = source.m_Encoded;
    m_Pixels = source.m_Pixels.IsEmpty() && source.m_Store ? source.m_Store->Read() : source.m_Pixels;
}

void Texture::Decode() {
    if (m_Encoded.empty()) return;
    try {
        // The bytes are taken out before decoding, so a broken image is logged once and not tried
        // again. The checkerboard takes the measured size, which Resize has already set.
        m_Pixels = Bitmap::Decode(std::exchange(m_Encoded, {}));
    } catch (const FormatException& error) {
        m_Pixels = Fallback(*this, error, m_Width, m_Height);
    }
}

RenderTexture::RenderTexture(int width, int height) {
    SetSize(width, height);
}

Bitmap RenderTexture::ReadPixels() {
    return Store().Read();
}

void RenderTexture::Release() {
    m_Store.reset();
}

void RenderTexture::SetSize(int width, int height) {
    Resize(std::clamp(width, 1, Bitmap::MaxSide), std::clamp(height, 1, Bitmap::MaxSide));
}

gl::TextureStore& RenderTexture::Store() {
    if (!m_Store) m_Store = std::make_unique<gl::TextureStore>(Width(), Height(), gl::TextureStore::Use::Target);
    return *m_Store;
}

CoverageTexture::CoverageTexture(int width, int height)
    : m_Coverage(static_cast<size_t>(std::clamp(width, 1, Bitmap::MaxSide)) *
                 static_cast<size_t>(std::clamp(height, 1, Bitmap::MaxSide))) {
    Resize(std::clamp(width, 1, Bitmap::MaxSide), std::clamp(height, 1, Bitmap::MaxSide));
    // This range hides the base's one of the same name, which Resize has just set; every row
    // awaits the first upload.
    m_StaleEnd = Height();
}

void CoverageTexture::MarkChanged(int beginRow, int endRow) {
    const int begin = std::clamp(beginRow, 0, Height());
    // An end before the beginning counts as no rows: 5 to 3 becomes 5 to 5.
    const int end = std::clamp(endRow, begin, Height());
    if (begin == end) return;
    Graphics::NoteContentChanged();
    const bool wasCurrent = m_StaleBegin == m_StaleEnd;
    m_StaleBegin = wasCurrent ? begin : std::min(m_StaleBegin, begin);
    m_StaleEnd = wasCurrent ? end : std::max(m_StaleEnd, end);
}

gl::TextureStore& CoverageTexture::Store() {
    if (!m_Store) m_Store = std::make_unique<gl::TextureStore>(Width(), Height(), gl::TextureStore::Use::Coverage);
    if (m_StaleBegin != m_StaleEnd) m_Store->UploadCoverage(m_Coverage, m_StaleBegin, m_StaleEnd);
    m_StaleBegin = m_StaleEnd = 0;
    return *m_Store;
}

} // namespace engine

QUOR_ENUM(engine::TextureWrap, Clamp, Repeat);
QUOR_ENUM(engine::TextureFilter, Point, Smooth);

QUOR_REGISTER(engine::Texture) {
    QUOR_FIELDS(Wrap, Filter);
}

QUOR_REGISTER(engine::RenderTexture) {}

QUOR_REGISTER(engine::CoverageTexture) {}
