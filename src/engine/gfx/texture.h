#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/gfx/bitmap.h"
#include "engine/scene/asset.h"

namespace engine {

namespace gl {
class TextureStore;
}

enum class TextureWrap { Clamp, Repeat };
enum class TextureFilter { Point, Smooth };

/// An image to draw with. It is decoded and sent to the GPU only when something is drawn with it, so a run that draws
/// nothing needs no GL. Texture coordinates have (0, 0) at the bottom-left corner.
class Texture : public Asset {
    QUOR_TYPE(Texture);

public:
    Texture();
    explicit Texture(Bitmap pixels);
    ~Texture() override;

    /// One white pixel.
    static const Ref<Texture>& White();

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    Vector2 Size() const;
    /// The texture coordinates of some of its pixels.
    Rect UvOf(const PixelRect& pixels) const;

    /// Decodes them if need be. A broken image logs once and reads as a checkerboard. Once the GPU has its copy the
    /// pixels are let go, and asking for them again reads them back from there, with alpha premultiplied on the way.
    const Bitmap& Pixels();
    void SetPixels(Bitmap pixels);
    /// Takes the bytes of a PNG or SVG file. A PNG stays encoded until its pixels are needed.
    void SetEncoded(std::string bytes);
    /// Replaces the pixels from (x, y) on, counted from the top-left corner.
    void Write(const Bitmap& pixels, int x, int y);

    TextureWrap Wrap = TextureWrap::Clamp;
    TextureFilter Filter = TextureFilter::Smooth;

    /// The copy on the GPU, brought up to date. For the back end only.
    virtual gl::TextureStore& Store();

protected:
    void Resize(int width, int height);

    std::unique_ptr<gl::TextureStore> m_Store;

private:
    void CopyUnregisteredState(const Asset& original) override;
    void Decode();

    int m_Width = 0;
    int m_Height = 0;
    std::string m_Encoded;
    Bitmap m_Pixels;
    /// The rows that the GPU's copy lacks.
    int m_StaleBegin = 0;
    int m_StaleEnd = 0;
};

/// A texture that a camera draws into.
class RenderTexture : public Texture {
    QUOR_TYPE(RenderTexture);

public:
    explicit RenderTexture(int width = 256, int height = 256);

    /// What was last drawn into it.
    Bitmap ReadPixels();
    /// Frees its GPU memory; it comes back empty at its next use.
    void Release();
    /// Takes another size, and comes back empty at its next use.
    void SetSize(int width, int height);

    gl::TextureStore& Store() override;
};

/// White, with one byte of coverage for each pixel as its alpha, on the CPU and the GPU alike: a quarter of the memory
/// of an image. Its `Pixels` are empty.
class CoverageTexture : public Texture {
    QUOR_TYPE(CoverageTexture);

public:
    explicit CoverageTexture(int width = 1, int height = 1);

    /// The rows top first. Say which rows changed through `MarkChanged`.
    std::span<uint8_t> Coverage() { return m_Coverage; }
    void MarkChanged(int beginRow, int endRow);

    gl::TextureStore& Store() override;

private:
    std::vector<uint8_t> m_Coverage;
    int m_StaleBegin = 0;
    int m_StaleEnd = 0;
};

} // namespace engine
