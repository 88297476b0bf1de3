#pragma once

#include <cstdint>
#include <span>

#include "engine/gfx/bitmap.h"

namespace engine {
struct DrawVertex;
struct MeshVertex;
enum class TextureFilter;
enum class TextureWrap;
} // namespace engine

namespace engine::gl {

/// A texture on the GPU: premultiplied alpha, the bottom row first.
class TextureStore {
public:
    /// A coverage texture keeps one byte a pixel and reads as white with that byte as its alpha.
    enum class Use { Image, Target, Coverage };

    TextureStore(int width, int height, Use use);
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;
    ~TextureStore();

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    /// Takes the rows [begin, end) of a bitmap of its own size.
    void Upload(const Bitmap& pixels, int begin, int end);
    /// Takes the rows [begin, end), counted from the top, of coverage of its own size. For coverage only.
    void UploadCoverage(std::span<const uint8_t> coverage, int begin, int end);
    void Bind(int unit, TextureWrap wrap, TextureFilter filter) const;

    /// These two are for a target only.
    void BindAsTarget() const;
    void StretchToWindow(int width, int height) const;
    /// The pixels with straight alpha, the top row first. An image is read through a framebuffer made for the purpose,
    /// and the one that was bound stays bound.
    Bitmap Read() const;

private:
    void AttachFramebuffer();
    void ReadInto(Bitmap& pixels) const;

    int m_Width;
    int m_Height;
    Use m_Use;
    int m_Levels;
    uint32_t m_Texture = 0;
    uint32_t m_Framebuffer = 0;
    uint32_t m_DepthStencil = 0;
};

/// Vertices and indices on the GPU.
class GeometryStore {
public:
    GeometryStore();
    GeometryStore(const GeometryStore&) = delete;
    GeometryStore& operator=(const GeometryStore&) = delete;
    ~GeometryStore();

    /// Both leave it bound.
    void Upload(std::span<const MeshVertex> vertices, std::span<const uint32_t> indices);
    void Upload(std::span<const DrawVertex> vertices, std::span<const uint32_t> indices);
    void Bind() const;

private:
    void Fill(std::span<const std::byte> vertices, std::span<const uint32_t> indices, uint32_t usage);

    uint32_t m_Array = 0;
    uint32_t m_Vertices = 0;
    uint32_t m_Indices = 0;
};

} // namespace engine::gl
