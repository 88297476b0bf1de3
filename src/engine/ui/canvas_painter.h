#pragma once

#include <compare>
#include <optional>
#include <vector>

#include "engine/gfx/draw_list.h"
#include "engine/ui/graphics/brush.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;
class Transform;

/// Orders the layers of all canvases, for drawing and for hit tests alike. The greater lies on top.
struct LayerOrder {
    bool IsOverlay = false;
    float CameraDepth = 0;
    int SortOrder = 0;
    /// Counts the layers as a walk of the roots meets them.
    int Sequence = 0;

    static LayerOrder Of(const Canvas& layer, int sequence);
    auto operator<=>(const LayerOrder&) const = default;
};

/// Keeps the triangles of one layer, in its root canvas's space, from one picture to the next until something on the
/// layer changes. It works only when a picture is drawn.
class CanvasPainter {
public:
    /// Brings every visible layer up to date and queues them in drawing order.
    static void Collect(DrawQueue& queue);

    void Invalidate() { m_Stale = true; }
    /// How often it has made its triangles.
    int PaintCount() const { return m_PaintCount; }

private:
    /// What a layer gets from outside itself.
    struct Setting {
        Matrix4 ParentToRoot{1.0f};
        float Alpha = 1;
        float PixelsPerUnit = 1;
        Vector2 PixelOrigin{0, 0};
        uint32_t GlyphGeneration = 0;
        uint32_t SpriteRevision = 0;

        bool operator==(const Setting&) const = default;
    };

    /// What an element gets from those above it on the layer.
    struct Context {
        Matrix4 ToRoot;
        float Alpha;
        std::optional<Rect> Clip;
        uint8_t MaskDepth = 0;
    };

    struct NestedLayer {
        Weak<Canvas> Layer;
        Matrix4 ParentToRoot;
        float Alpha;
    };

    struct VisibleLayer {
        LayerOrder Order;
        const Canvas* Layer;
    };

    static void GatherRoots(std::vector<VisibleLayer>& layers);
    void Gather(const Canvas& layer, const Setting& setting, std::vector<VisibleLayer>& layers);
    void Repaint(const Canvas& layer);
    void PaintElement(const RectTransform& element, Context context);
    void PaintChildren(const Transform& parent, const Context& context);
    void PaintGraphic(Graphic& graphic, const Context& context, MaskOp operation);

    bool m_Stale = true;
    int m_PaintCount = 0;
    Setting m_Setting;
    DrawList m_List;
    std::vector<NestedLayer> m_Nested;
    Brush m_Brush;
};

} // namespace engine
