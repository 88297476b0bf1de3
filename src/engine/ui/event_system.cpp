/*
 * Finds the graphic under a screen point by walking each root canvas's tree of transforms. One
 * search object serves the whole raycast, so the best hit and the layer count carry over from root
 * to root. Apart from that, a shared list of enabled instances decides whose drag threshold
 * counts.
 */
#include "engine/ui/event_system.h"

#include "engine/base/containers.h"
#include "engine/gfx/camera.h"
#include "engine/reflect/register.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/graphics/graphic.h"

QUOR_REGISTER(engine::EventSystem) {
    QUOR_FIELDS(DragThreshold);
}

namespace engine {

namespace {

// Kept in the order of enabling, so the front is the oldest that is still enabled.
std::vector<Weak<EventSystem>>& EnabledSystems() {
    static std::vector<Weak<EventSystem>> systems;
    return systems;
}

/// Walks the canvases in painting order and keeps the hit on the highest layer.
class HitSearch {
public:
    explicit HitSearch(Vector2 point) : m_Point(point) {}

    void SearchRoot(const Canvas& root) {
        m_Camera = root.EventCamera();
        // Without a camera a world-space canvas can't be related to the screen. It is left out
        // before it takes a layer number; other modes go on with an empty camera.
        if (!m_Camera && root.GetRenderMode() == RenderMode::WorldSpace) return;
        Search(*root.GetRectTransform(), {.Layer = LayerOrder::Of(root, m_LayerCount++)});
    }

    const Ref<Graphic>& Hit() const { return m_Hit; }

private:
    struct Context {
        LayerOrder Layer;
        bool CanvasReceives = true;
        /// Kept from pointers by a group or a mask of this layer.
        bool Shielded = false;
    };

    // The context is passed by value, so what `Visit` changes reaches this node's descendants but
    // not its siblings.
    void Search(const Transform& node, Context context) {
        const RectTransform* const element = AsRect(node);
        if (element && !Visit(*element, context)) return;
        for (const Ref<Transform>& child : node.Children()) {
            if (child->GetSceneObject()->ActiveSelf()) Search(*child, context);
        }
    }

    /// Leaves `context` as the element's children get it; false when they are hidden.
    bool Visit(const RectTransform& element, Context& context) {
        const UiParts& parts = element.Parts();
        if (const Weak<Canvas>& canvas = parts.OwnCanvas) {
            if (!canvas->Enabled()) return false;
            // A fresh context also drops `Shielded`, which is how such a canvas escapes the groups
            // and masks above it.
            if (canvas->OverrideSorting()) context = {.Layer = LayerOrder::Of(*canvas, m_LayerCount++)};
            context.CanvasReceives = canvas->ReceivesPointer();
        }
        if (parts.Group && !parts.Group->BlocksRaycasts()) context.Shielded = true;
        // Still true, because a canvas further down may override sorting and be hit after all.
        if (context.Shielded) return true;

        const bool isTarget = context.CanvasReceives && parts.Picture && parts.Picture->RaycastTarget();
        // On equal layers the later element wins, as it is painted over the earlier one. The
        // rectangle test comes last, so it runs only for elements that could win.
        if (isTarget && (!m_Hit || context.Layer >= m_HitLayer) && Covers(element)) {
            m_Hit = parts.Picture;
            m_HitLayer = context.Layer;
        }
        // Set after the hit test, so a mask affects its children and not its own picture. A shape
        // mask without a picture shields nothing.
        if (parts.ClipMask || (parts.ShapeMask && parts.Picture)) context.Shielded = !Covers(element);
        return true;
    }

    bool Covers(const RectTransform& element) const { return element.ContainsScreenPoint(m_Point, m_Camera); }

    Vector2 m_Point;
    Ref<Camera> m_Camera;
    int m_LayerCount = 0;
    Ref<Graphic> m_Hit;
    LayerOrder m_HitLayer;
};

} // namespace

Ref<EventSystem> EventSystem::Current() {
    return EnabledSystems().empty() ? nullptr : EnabledSystems().front();
}

int EventSystem::CurrentDragThreshold() {
    const Ref<EventSystem> current = Current();
    return current ? current->DragThreshold : DefaultDragThreshold;
}

Ref<Graphic> EventSystem::Raycast(Vector2 screenPoint) {
    Canvas::UpdateAll();
    HitSearch search(screenPoint);
    for (const Weak<Canvas>& canvas : Canvas::All()) {
        // Nested canvases are met on the walk down from their root.
        if (canvas->IsRoot()) search.SearchRoot(*canvas);
    }
    return search.Hit();
}

void EventSystem::OnEnable() {
    EnabledSystems().emplace_back(this);
}

void EventSystem::OnDisable() {
    RemoveFirst(EnabledSystems(), this);
}

} // namespace engine
