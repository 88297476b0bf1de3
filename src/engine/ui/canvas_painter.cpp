/*
 * Turns the enabled canvases into sorted draw lists and repaints only where needed. Collect
 * updates the canvases, gathers a layer for each root and, recursively, for the nested canvases
 * met that override sorting, then sorts the layers and submits their lists. A painter keeps its
 * list and nested layers between frames, until it is marked stale or its setting differs. Painting
 * walks the transforms depth first and passes down a context of matrix, alpha, clip and mask
 * depth.
 */
#include "engine/ui/canvas_painter.h"

#include "engine/gfx/camera.h"
#include "engine/gfx/sprite.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/graphics/mask.h"

namespace engine {

namespace {

// Lists are in the space of the root, so its current placement is applied here, while the scene
// layer comes from the canvas itself.
void Submit(const DrawList& list, const Canvas& layer, DrawQueue& queue) {
    const Ref<Canvas> root = layer.RootCanvas();
    const Matrix4 placement = root->GetRectTransform()->LocalToWorld();
    const int sceneLayer = layer.GetSceneObject()->Layer();
    switch (root->GetRenderMode()) {
        case RenderMode::ScreenSpaceOverlay: queue.AddOverlay(list, placement); break;
        case RenderMode::ScreenSpaceCamera:
            queue.AddToWorld(list, placement, sceneLayer, root->WorldCamera().Get());
            break;
        case RenderMode::WorldSpace: queue.AddToWorld(list, placement, sceneLayer); break;
    }
}

} // namespace

LayerOrder LayerOrder::Of(const Canvas& layer, int sequence) {
    const Ref<Camera> camera = layer.EventCamera();
    return {layer.GetRenderMode() == RenderMode::ScreenSpaceOverlay, camera ? camera->Depth : 0, layer.SortOrder(),
            sequence};
}

void CanvasPainter::Collect(DrawQueue& queue) {
    static std::vector<VisibleLayer> layers;
    Canvas::UpdateAll();

    GlyphAtlas& glyphs = GlyphAtlas::Shared();
    const uint32_t generation = glyphs.Generation();
    GatherRoots(layers);
    // The atlas filled up on the way, and dropped the glyphs of the texts that were painted before.
    if (glyphs.Generation() != generation) GatherRoots(layers);
    glyphs.Flush();

    std::ranges::sort(layers, std::less{}, &VisibleLayer::Order);
    for (const VisibleLayer& visible : layers) {
        const DrawList& list = visible.Layer->Painter().m_List;
        if (!list.IsEmpty()) Submit(list, *visible.Layer, queue);
    }
}

void CanvasPainter::GatherRoots(std::vector<VisibleLayer>& layers) {
    layers.clear();
    for (const Weak<Canvas>& canvas : Canvas::All()) {
        if (!canvas->IsRoot()) continue;
        const Setting setting{.PixelsPerUnit = canvas->ScaleFactor(),
                              .PixelOrigin = canvas->GetRectTransform()->GetRect().Min(),
                              .GlyphGeneration = GlyphAtlas::Shared().Generation(),
                              .SpriteRevision = Sprite::Revision()};
        canvas->Painter().Gather(*canvas, setting, layers);
    }
}

void CanvasPainter::Gather(const Canvas& layer, const Setting& setting, std::vector<VisibleLayer>& layers) {
    if (m_Stale || setting != m_Setting) {
        m_Setting = setting;
        Repaint(layer);
    }
    // The count so far serves as the sequence, so a layer is numbered before those nested in it.
    layers.push_back({LayerOrder::Of(layer, CountOf(layers)), &layer});

    Setting inner = setting;
    for (const NestedLayer& nested : m_Nested) {
        inner.ParentToRoot = nested.ParentToRoot;
        inner.Alpha = nested.Alpha;
        nested.Layer->Painter().Gather(*nested.Layer, inner, layers);
    }
}

void CanvasPainter::Repaint(const Canvas& layer) {
    // Cleared before painting, because PaintChildren sets it again when it meets a plain transform
    // with children.
    m_Stale = false;
    // The marks taken so far reached this painter while it was stale.
    RectTransform::NewRedrawEpoch();
    ++m_PaintCount;
    m_List.Clear();
    m_Nested.clear();
    m_Brush.SetPixelGrid(m_Setting.PixelOrigin, m_Setting.PixelsPerUnit);

    const RectTransform& top = *layer.GetRectTransform();
    const Matrix4 toRoot = layer.IsRoot() ? Matrix4(1.0f) : m_Setting.ParentToRoot * top.LocalMatrix();
    PaintElement(top, {.ToRoot = toRoot, .Alpha = m_Setting.Alpha});
}

void CanvasPainter::PaintElement(const RectTransform& element, Context context) {
    const UiParts& parts = element.Parts();
    // Nested groups multiply: 0.5 below 0.5 gives 0.25.
    if (parts.Group) context.Alpha *= parts.Group->Alpha();
    // Nothing below is visited either, so canvases nested there add no layer.
    if (context.Alpha <= 0) return;

    Graphic* const graphic = parts.Picture.Get();
    const bool masks = graphic && parts.ShapeMask;
    if (graphic && (!masks || parts.ShapeMask->ShowGraphic())) PaintGraphic(*graphic, context, MaskOp::None);
    if (element.Children().empty()) return;

    Context inner = context;
    // The clip holds for the children, in root space; the element's own graphic keeps the outer
    // one. A clip within a clip shrinks to their intersection.
    if (parts.ClipMask) {
        const Rect area = element.BoundsUnder(context.ToRoot);
        inner.Clip = context.Clip ? context.Clip->Intersection(area) : area;
    }
    // Push and Pop both use the outer context, so they carry the same depth and the children one
    // more: with the mask at depth 2, the children are at 3.
    if (masks) {
        PaintGraphic(*graphic, context, MaskOp::Push);
        ++inner.MaskDepth;
    }
    PaintChildren(element, inner);
    if (masks) PaintGraphic(*graphic, context, MaskOp::Pop);
}

void CanvasPainter::PaintChildren(const Transform& parent, const Context& context) {
    for (const auto& child : parent.Children()) {
        if (!child->GetSceneObject()->ActiveSelf()) continue;
        const RectTransform* const element = AsRect(*child);
        if (element && element->Parts().Culled) continue;
        Context inner = context;
        inner.ToRoot = context.ToRoot * child->LocalMatrix();

        if (!element) {
            // A plain transform does not report its changes, so what hangs below one is painted every time.
            if (!child->Children().empty()) m_Stale = true;
            PaintChildren(*child, inner);
            continue;
        }
        const Weak<Canvas>& canvas = element->Parts().OwnCanvas;
        if (canvas && !canvas->Enabled()) continue;
        if (canvas && canvas->OverrideSorting()) {
            // Hands on the parent's matrix, because Repaint applies the canvas's own local matrix;
            // with `inner.ToRoot` that would count twice. Clip and mask depth are not handed on.
            m_Nested.push_back({canvas, context.ToRoot, context.Alpha});
        } else {
            PaintElement(*element, inner);
        }
    }
}

void CanvasPainter::PaintGraphic(Graphic& graphic, const Context& context, MaskOp operation) {
    const bool isColour = operation == MaskOp::None;
    // Mask shapes are drawn in white, so the fading of a group does not reach them.
    const Color tint = isColour ? graphic.RendererTint() * Color(1, 1, 1, context.Alpha) : Color::White;
    // A mask pass goes on even when the graphic is transparent, since the children are counted one
    // level deeper regardless.
    if (isColour && tint.a * graphic.GetColor().a <= 0) return;

    m_Brush.Begin(context.ToRoot, tint);
    graphic.Paint(m_Brush);
    const Ref<Material> surface = isColour && graphic.GetMaterial() ? graphic.GetMaterial() : nullptr;
    m_Brush.CommitTo(m_List, {surface, context.Clip, operation, context.MaskDepth});
}

} // namespace engine
