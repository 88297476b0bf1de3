#pragma once

#include <memory>
#include <vector>

#include "engine/ui/ui_behaviour.h"

namespace engine {

class CanvasPainter;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

/// Shows the graphics below it and lets pointers hit them; while it is disabled, all of them are hidden.
///
/// The outermost canvas, the root, decides mode, camera and scale for those nested in it. In the screen modes it also
/// drives its own rectangle. A root, or a nested canvas that overrides sorting, is drawn as one layer at its sort
/// order.
class Canvas : public UiBehaviour {
    QUOR_TYPE(Canvas);

public:
    Canvas();
    ~Canvas() override;

    /// The enabled canvases, in the order they were enabled.
    static const std::vector<Weak<Canvas>>& All();
    /// Fits the roots to the screen and lays out whatever is waiting, as every frame does before it draws.
    static void UpdateAll();

    bool IsRoot() const;
    Ref<Canvas> RootCanvas() const;

    /// These answer for the root. The camera mode with no camera acts as an overlay.
    RenderMode GetRenderMode() const;
    Ref<Camera> WorldCamera() const;
    float PlaneDistance() const;
    /// Screen pixels per canvas unit; 1 in world space.
    float ScaleFactor() const;
    /// The camera that relates it to screen points: none for an overlay, the main one for a world canvas without its
    /// own.
    Ref<Camera> EventCamera() const;
    /// The part of the screen that it covers.
    Rect PixelRect() const;

    void SetRenderMode(RenderMode mode);
    void SetWorldCamera(Ref<Camera> camera);
    void SetPlaneDistance(float distance);

    bool OverrideSorting() const { return m_OverrideSorting; }
    void SetOverrideSorting(bool overrides);
    int SortOrder() const { return m_SortOrder; }
    void SetSortOrder(int order) { m_SortOrder = order; }

    /// While off, pointers pass through its graphics. Canvases nested in it decide for themselves.
    bool ReceivesPointer() const { return m_ReceivesPointer; }
    void SetReceivesPointer(bool receives) { m_ReceivesPointer = receives; }

    /// What keeps the triangles of a layer.
    CanvasPainter& Painter() const { return *m_Painter; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

private:
    friend class CanvasScaler;

    void RedrawWithSurroundings() const;
    void FitToScreen();
    void CoverParent();
    void Place(Vector3 position, Quaternion rotation, float scale) const;

    RenderMode m_RenderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> m_Camera;
    float m_PlaneDistance = 100;
    bool m_OverrideSorting = false;
    int m_SortOrder = 0;
    bool m_ReceivesPointer = true;

    float m_ScaleFactor = 1;
    bool m_CoversScreen = false;
    std::unique_ptr<CanvasPainter> m_Painter;
};

enum class ScreenMatch {
    /// The canvas is never smaller than the reference.
    Expand,
    /// It is never larger.
    Shrink,
    /// It has the reference's width when `Match` is 0, and its height when that is 1.
    WidthOrHeight,
};

/// Beside a root canvas: scales it so that content made for a reference resolution suits any screen.
class CanvasScaler : public UiBehaviour {
    QUOR_TYPE(CanvasScaler);

public:
    float ScaleFor(Vector2 screenSize) const;

    Vector2 ReferenceResolution{1080, 1920};
    ScreenMatch Mode = ScreenMatch::Expand;
    float Match = 0;

protected:
    void OnEnable() override;
};

} // namespace engine
