/*
 * Owns the textures, framebuffers and vertex buffers on the GPU and moves data to and from them.
 * Bitmaps in memory run top-down with straight alpha, while textures run bottom-up with
 * premultiplied alpha, so uploads and reads convert both. A `TextureStore` is a plain image, a
 * one-channel coverage map or a target with its own framebuffer, fixed at construction. A
 * `GeometryStore` records its buffers and vertex layout in a vertex array, so binding that array
 * is enough to draw from it.
 */
#include "engine/gfx/gl/stores.h"

#include <algorithm>
#include <bit>
#include <span>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/base/exception.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/gl/context.h"
#include "engine/gfx/gl/program.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/texture.h"

namespace engine::gl {
namespace {

// Smaller levels would blend neighbours in an atlas into each other.
constexpr int MaxLevels = 3;
/// Pixels go to the GPU this many rows at a time, so that the flipped copy that it takes is a band of the image and not
/// a whole second image.
constexpr int UploadBandRows = 128;

// Adding 127 rounds to the nearest value: channel 3 at alpha 128 gives (384 + 127) / 255 = 2,
// where plain division would give 1. The product is an int, so it does not overflow.
Color32 Premultiplied(Color32 color) {
    const auto scale = [&](uint8_t channel) { return static_cast<uint8_t>((channel * color.a + 127) / 255); };
    return {scale(color.r), scale(color.g), scale(color.b), color.a};
}

// Undoes `Premultiplied`, though not exactly: 100 at alpha 128 is stored as 50 and comes back as
// 99. Alpha 0 would divide by zero and holds no colour to recover. The limit matters because
// additive drawing raises colour without alpha: 128 at alpha 64 would give 510.
Color32 Straight(Color32 color) {
    if (color.a == 0 || color.a == 255) return color;
    const auto scale = [&](uint8_t channel) { return static_cast<uint8_t>(std::min(255, channel * 255 / color.a)); };
    return {scale(color.r), scale(color.g), scale(color.b), color.a};
}

/// Sends rows `begin` to `end` of a top-down image of `width` texels to the bound texture, whose rows run bottom-up,
/// one band at a time; `convert` turns a source texel into what the GPU gets.
template <class Texel, class Convert>
void UploadBands(std::span<const Texel> source, size_t width, int height, int begin, int end, GLenum format,
                 Convert convert) {
    std::vector<Texel> rows;
    // Works from the bottom of the range upwards. For 300 rows the bands are 172 to 300, 44 to 172
    // and 0 to 44, which land at texture rows 0, 128 and 256. An empty range sends nothing. The
    // first band is the largest, so the buffer is allocated once.
    for (int bandEnd = end; bandEnd > begin;) {
        const int bandBegin = std::max(begin, bandEnd - UploadBandRows);
        rows.resize(width * static_cast<size_t>(bandEnd - bandBegin));
        auto next = rows.begin();
        for (int y = bandEnd - 1; y >= bandBegin; --y) {
            // Rows count from the top of the whole image, so `source` must hold the full image
            // even when just a few rows are sent.
            const auto row = source.subspan(width * static_cast<size_t>(y), width);
            next = std::transform(row.begin(), row.end(), next, convert);
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, height - bandEnd, static_cast<GLsizei>(width), bandEnd - bandBegin, format,
                        GL_UNSIGNED_BYTE, rows.data());
        bandEnd = bandBegin;
    }
}

// Records where an attribute lies in the buffer bound to GL_ARRAY_BUFFER, inside the vertex array
// that is bound, so `Fill` has to run first. Bytes are scaled so that 255 reads as 1.0.
void Describe(Attribute attribute, int size, GLenum type, size_t stride, size_t offset) {
    const auto index = static_cast<GLuint>(attribute);
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, type, type == GL_UNSIGNED_BYTE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
}

template <class Vertex>
void DescribeCommonAttributes() {
    Describe(Attribute::Position, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, Position));
    Describe(Attribute::Uv, 2, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, Uv));
    Describe(Attribute::Tint, 4, GL_UNSIGNED_BYTE, sizeof(Vertex), offsetof(Vertex, Tint));
}

/// Bone indices stay whole numbers: they are not scaled into 0 to 1 as colours are.
void DescribeBones() {
    // Index 3 reaches the shader as 3.0, which it turns back into an int. `Describe` would make it
    // 3 / 255.
    const auto indices = static_cast<GLuint>(Attribute::BoneIndices);
    glEnableVertexAttribArray(indices);
    glVertexAttribPointer(indices, 4, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, BoneIndices)));
    Describe(Attribute::BoneWeights, 4, GL_FLOAT, sizeof(MeshVertex), offsetof(MeshVertex, BoneWeights));
}

} // namespace

TextureStore::TextureStore(int width, int height, Use use) : m_Width(width), m_Height(height), m_Use(use) {
    RequireContext();
    // The number of halvings down to one texel, counting the full size: 256 gives 9, 2 gives 2, 1
    // gives 1. GL refuses storage with more levels than that.
    const int possibleLevels = static_cast<int>(std::bit_width(static_cast<unsigned>(std::max(width, height))));
    // Drawing fills just the first level, so a target has no others that could go stale.
    m_Levels = use == Use::Target ? 1 : std::min(MaxLevels, possibleLevels);
    glGenTextures(1, &m_Texture);
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    // The storage's size and format are fixed from here on; uploads replace texels in place.
    glTexStorage2D(GL_TEXTURE_2D, m_Levels, use == Use::Coverage ? GL_R8 : GL_RGBA8, width, height);
    if (use == Use::Target) AttachFramebuffer();
    if (use == Use::Coverage) {
        // White premultiplied by the coverage is the coverage in every channel.
        for (const GLenum channel :
             {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A})
            glTexParameteri(GL_TEXTURE_2D, channel, GL_RED);
    }
}

// GL ignores the name 0, so a store without a framebuffer needs no special case.
TextureStore::~TextureStore() {
    glDeleteFramebuffers(1, &m_Framebuffer);
    glDeleteRenderbuffers(1, &m_DepthStencil);
    glDeleteTextures(1, &m_Texture);
}

void TextureStore::AttachFramebuffer() {
    // A target may be first used as a texture, in the middle of a picture.
    GLint current = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &current);
    // The scissor limits clears as well. It is switched off so that the whole new target becomes
    // transparent, and not just the area being drawn.
    const bool wasScissored = glIsEnabled(GL_SCISSOR_TEST);

    glGenRenderbuffers(1, &m_DepthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, m_DepthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_Width, m_Height);
    glGenFramebuffers(1, &m_Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_DepthStencil);
    // The result is kept until the caller's scissor and framebuffer are back, so a failure does
    // not leave them changed.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    constexpr GLfloat transparent[4] = {};
    glDisable(GL_SCISSOR_TEST);
    // New storage has undefined contents, which a target sampled before its first draw would show.
    glClearBufferfv(GL_COLOR, 0, transparent);
    if (wasScissored) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(current));
    if (!complete) throw NotSupportedException(fmt::format("The GPU cannot draw {} x {} pixels", m_Width, m_Height));
}

// Replaces rows `begin` to `end`, counted from the top, out of a bitmap that holds the full image.
void TextureStore::Upload(const Bitmap& pixels, int begin, int end) {
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    UploadBands(pixels.Pixels(), static_cast<size_t>(m_Width), m_Height, begin, end, GL_RGBA, Premultiplied);
    // Rebuilds the smaller levels from the full one, however few rows changed.
    if (m_Levels > 1) glGenerateMipmap(GL_TEXTURE_2D);
}

void TextureStore::UploadCoverage(std::span<const uint8_t> coverage, int begin, int end) {
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Rows of single bytes are packed without gaps. At GL's usual alignment of 4, a width of 5
    // would be read as 8 bytes a row and skew the image. RGBA rows are multiples of 4 anyway, so
    // `Upload` needs no such step.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    UploadBands(coverage, static_cast<size_t>(m_Width), m_Height, begin, end, GL_RED,
                [](uint8_t value) { return value; });
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    if (m_Levels > 1) glGenerateMipmap(GL_TEXTURE_2D);
}

// Wrap and filter belong to the texture object and not to the unit, so they are set again at each
// bind. If one store is bound to two units, the later settings hold for both.
void TextureStore::Bind(int unit, TextureWrap wrap, TextureFilter filter) const {
    const GLint edge = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    const bool smooth = filter == TextureFilter::Smooth;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, edge);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, edge);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    // The smooth filter reads a single level, the nearest in size, and the other one reads the
    // full size whatever the scale.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST);
}

void TextureStore::BindAsTarget() const {
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
}

// Returns the image top-down with straight alpha. A target stays bound afterwards, so `Begin` is
// needed before drawing elsewhere; other textures put the previous framebuffer back.
Bitmap TextureStore::Read() const {
    Bitmap pixels(m_Width, m_Height);
    if (m_Framebuffer) {
        BindAsTarget();
        ReadInto(pixels);
    } else {
        GLint current = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &current);
        // OpenGL ES cannot read a texture directly, so one without a framebuffer borrows a
        // temporary one. It is deleted before the throw below, so a failure does not leak it.
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Texture, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (complete) ReadInto(pixels);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(current));
        glDeleteFramebuffers(1, &framebuffer);
        if (!complete)
            throw NotSupportedException(fmt::format("The GPU cannot read {} x {} pixels", m_Width, m_Height));
    }
    // GL delivers the bottom row first.
    pixels.FlipRows();
    return pixels;
}

// Reads from whichever framebuffer is bound, so the caller binds the right one first.
void TextureStore::ReadInto(Bitmap& pixels) const {
    glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.Pixels().data());
    // A framebuffer reads a one-channel texture as red, without its swizzle.
    if (m_Use == Use::Coverage) {
        // White with the coverage as alpha is the straight form of what the swizzle shows when
        // drawing.
        for (Color32& pixel : pixels.Pixels()) pixel = {255, 255, 255, pixel.r};
    } else {
        for (Color32& pixel : pixels.Pixels()) pixel = Straight(pixel);
    }
}

// Copies the target's colour to the window, scaled to fit. The scissor would cut the copy, so it
// goes off, and it stays off until the next `Begin`. It takes a store with a framebuffer, that is,
// a target.
void TextureStore::StretchToWindow(int width, int height) const {
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m_Width, m_Height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

GeometryStore::GeometryStore() {
    RequireContext();
    glGenVertexArrays(1, &m_Array);
    glGenBuffers(1, &m_Vertices);
    glGenBuffers(1, &m_Indices);
}

GeometryStore::~GeometryStore() {
    glDeleteVertexArrays(1, &m_Array);
    glDeleteBuffers(1, &m_Vertices);
    glDeleteBuffers(1, &m_Indices);
}

// `Fill` comes first, because the layout calls after it record the vertex array and buffer that it
// binds. The usage hint tells the driver that the data is drawn many times.
void GeometryStore::Upload(std::span<const MeshVertex> vertices, std::span<const uint32_t> indices) {
    Fill(std::as_bytes(vertices), indices, GL_STATIC_DRAW);
    DescribeCommonAttributes<MeshVertex>();
    Describe(Attribute::Normal, 3, GL_FLOAT, sizeof(MeshVertex), offsetof(MeshVertex, Normal));
    Describe(Attribute::Uv2, 2, GL_FLOAT, sizeof(MeshVertex), offsetof(MeshVertex, Uv2));
    DescribeBones();
}

void GeometryStore::Upload(std::span<const DrawVertex> vertices, std::span<const uint32_t> indices) {
    // The painter refills this data for each list, hence the streaming hint.
    Fill(std::as_bytes(vertices), indices, GL_STREAM_DRAW);
    DescribeCommonAttributes<DrawVertex>();
    Describe(Attribute::TextureSlot, 1, GL_FLOAT, sizeof(DrawVertex), offsetof(DrawVertex, TextureSlot));
}

// Brings back the index buffer and the attribute layout too, as the vertex array holds both.
void GeometryStore::Bind() const {
    glBindVertexArray(m_Array);
}

void GeometryStore::Fill(std::span<const std::byte> vertices, std::span<const uint32_t> indices, uint32_t usage) {
    // The index buffer's binding is part of the vertex array. Binding it before this line would
    // replace the indices of whichever store was bound last.
    Bind();
    glBindBuffer(GL_ARRAY_BUFFER, m_Vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size()), vertices.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Indices);
    // Replaces the whole buffer, so its size may differ from one upload to the next. Lines pass no
    // indices and leave it empty.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(), usage);
}

} // namespace engine::gl
