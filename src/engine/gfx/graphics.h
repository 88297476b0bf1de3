#pragma once

#include <string>

#include "engine/base/ref.h"
#include "engine/gfx/bitmap.h"

namespace engine {

class Camera;
class Material;
class RenderTexture;
class Texture;

struct DrawStats {
    int DrawCalls = 0;
    int Triangles = 0;
};

/// Draws the cameras, then the overlays. With no window open, the first use makes an offscreen GL context, and throws
/// `NotSupportedException` when there can be none.
class Graphics {
public:
    /// Draws a picture of the screen's size.
    static void Render();
    /// Draws one only when it would differ from the last that this drew, so that a still screen costs no drawing;
    /// true when it did.
    static bool RenderIfChanged();
    /// Says that the pixels of a texture or the shape of a mesh changed, which the next picture must show.
    static void NoteContentChanged();
    /// Draws one camera into its target texture now, enabled or not.
    static void Render(const Camera& camera);
    /// Draws a picture and returns it.
    static Bitmap Capture();
    /// Clears the destination and draws the source over the whole of it, through a material; the default one passes
    /// the colours on as they are.
    static void Blit(Texture& source, RenderTexture& destination, const Ref<Material>& material = nullptr);
    /// Stretches the last picture over the window's back buffer.
    static void Present(int width, int height);

    /// Of the last picture.
    static const DrawStats& Stats();
    /// The GPU's name; empty while there is no context, as in a headless run that has drawn nothing.
    static std::string DeviceName();
};

} // namespace engine
