#pragma once

#include "engine/gfx/draw_list.h"

namespace engine {

class Texture;

/// Joins Dear ImGui to the engine's input and drawing.
class GuiBackend : public virtual Object {
public:
    /// The size at which the font is rasterised; every style scales it down.
    static constexpr float FontPixels = 39.0f;

    GuiBackend();

    /// `scale` is the screen pixels to a GUI unit.
    void BeginFrame(float scale);
    void EndFrame();
    /// Shows nothing until the next `EndFrame`.
    void Hide() { m_List.Clear(); }

private:
    void LoadFont();
    void FeedInput() const;
    void OnFinishing(DrawQueue& queue);

    Ref<Texture> m_Font;
    DrawList m_List;
    float m_Scale = 1.0f;
};

} // namespace engine
