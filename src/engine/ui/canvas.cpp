/*
 * Keeps the list of enabled canvases and fits each root among them to its screen area; nested ones
 * take mode, camera and scale from the root, found by walking up the parents. Enabling a canvas
 * lists it, hooks the painter into the draw queue once and fits it, and the layout hook refits the
 * roots every frame. Changes to where content is painted go through RedrawWithSurroundings, those
 * of camera or scale through FitToScreen.
 */
#include "engine/ui/canvas.h"

#include "engine/base/containers.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "engine/reflect/register.h"
#include "engine/scene/frame_loop.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/layout/layout.h"

QUOR_ENUM(engine::RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace);
QUOR_ENUM(engine::ScreenMatch, Expand, Shrink, WidthOrHeight);

QUOR_REGISTER(engine::Canvas) {
    QUOR_FIELDS(m_RenderMode, m_Camera, m_PlaneDistance, m_OverrideSorting, m_SortOrder, m_ReceivesPointer);
}

QUOR_REGISTER(engine::CanvasScaler) {
    QUOR_FIELDS(ReferenceResolution, Mode, Match);
}

QUOR_FRAME_HOOK(Layout, engine::Canvas::UpdateAll);

namespace engine {

namespace {

std::vector<Weak<Canvas>>& EnabledCanvases() {
    static std::vector<Weak<Canvas>> canvases;
    return canvases;
}

void JoinDrawing() {
    static bool joined = false;
    if (!std::exchange(joined, true)) DrawQueue::Collecting() += &CanvasPainter::Collect;
}

// Plain transforms on the way up are skipped; the nearest ancestor with a rectangle gives the
// answer.
Ref<Canvas> CanvasAbove(const Canvas& canvas) {
    for (const Transform* node = canvas.GetTransform()->Parent().Get(); node; node = node->Parent().Get()) {
        if (const RectTransform* const rect = AsRect(*node)) return rect->GetCanvas();
    }
    return nullptr;
}

} // namespace

Canvas::Canvas() : m_Painter(std::make_unique<CanvasPainter>()) {}

Canvas::~Canvas() = default;

const std::vector<Weak<Canvas>>& Canvas::All() {
    return EnabledCanvases();
}

void Canvas::UpdateAll() {
    // Fitting comes first because it sets the root sizes that layout works from. Nested canvases
    // return early.
    for (const Weak<Canvas>& canvas : All()) canvas->FitToScreen();
    Layout::Flush();
}

bool Canvas::IsRoot() const {
    return !CanvasAbove(*this);
}

Ref<Canvas> Canvas::RootCanvas() const {
    Ref<Canvas> root = const_cast<Canvas*>(this);
    while (Ref<Canvas> above = CanvasAbove(*root)) root = std::move(above);
    return root;
}

RenderMode Canvas::GetRenderMode() const {
    const Ref<Canvas> root = RootCanvas();
    // Whoever gets ScreenSpaceCamera from here can count on a camera, as PixelRect and FitToScreen
    // do.
    const bool lacksCamera = root->m_RenderMode == RenderMode::ScreenSpaceCamera && !root->m_Camera;
    return lacksCamera ? RenderMode::ScreenSpaceOverlay : root->m_RenderMode;
}

Ref<Camera> Canvas::WorldCamera() const {
    return RootCanvas()->m_Camera;
}

float Canvas::PlaneDistance() const {
    return RootCanvas()->m_PlaneDistance;
}

float Canvas::ScaleFactor() const {
    return RootCanvas()->m_ScaleFactor;
}

Ref<Camera> Canvas::EventCamera() const {
    if (GetRenderMode() == RenderMode::ScreenSpaceOverlay) return nullptr;
    const Ref<Camera> camera = WorldCamera();
    return camera ? camera : Camera::Main();
}

Rect Canvas::PixelRect() const {
    return GetRenderMode() == RenderMode::ScreenSpaceCamera ? WorldCamera()->PixelArea() : Rect({0, 0}, Screen::Size());
}

void Canvas::SetRenderMode(RenderMode mode) {
    m_RenderMode = mode;
    FitToScreen();
}

void Canvas::SetWorldCamera(Ref<Camera> camera) {
    m_Camera = std::move(camera);
    FitToScreen();
}

void Canvas::SetPlaneDistance(float distance) {
    m_PlaneDistance = distance;
    FitToScreen();
}

void Canvas::SetOverrideSorting(bool overrides) {
    if (overrides == m_OverrideSorting) return;
    m_OverrideSorting = overrides;
    // The flag moves the content between the list of the canvas above and a layer of its own, so
    // both must repaint.
    RedrawWithSurroundings();
}

void Canvas::Awake() {
    GetRectTransform()->Parts().OwnCanvas = this;
    RedrawWithSurroundings();
}

void Canvas::OnEnable() {
    UiBehaviour::OnEnable();
    EnabledCanvases().emplace_back(this);
    JoinDrawing();
    RedrawWithSurroundings();
    FitToScreen();
}

void Canvas::OnDisable() {
    UiBehaviour::OnDisable();
    RemoveFirst(EnabledCanvases(), this);
    RedrawWithSurroundings();
}

void Canvas::OnDestroy() {
    Weak<Canvas>& slot = GetRectTransform()->Parts().OwnCanvas;
    // Another canvas may hold the slot by now, and must keep it.
    if (slot == this) slot = nullptr;
    RedrawWithSurroundings();
}

void Canvas::OnTransformParentChanged() {
    RedrawWithSurroundings();
    FitToScreen();
    // FitToScreen returns early once the canvas is nested, so `m_CoversScreen` still tells whether
    // it filled the screen as a root.
    if (m_CoversScreen && !IsRoot()) CoverParent();
}

// The pose that it had as a root means nothing under another canvas, which may have another scale or a camera.
void Canvas::CoverParent() {
    m_CoversScreen = false;
    RectTransform& rect = *GetRectTransform();
    rect.SetLocalPosition(Vector3(0));
    rect.SetLocalRotation(Quaternion());
    rect.SetLocalScale(Vector3(1));
    rect.FillParent();
}

void Canvas::RedrawWithSurroundings() const {
    // Every change of a canvas that alters what a mark reaches comes through here.
    RectTransform::NewRedrawEpoch();
    m_Painter->Invalidate();
    if (const Ref<Canvas> above = CanvasAbove(*this)) above->GetRectTransform()->MarkForRedraw();
}

void Canvas::FitToScreen() {
    if (!IsActiveAndEnabled() || !IsRoot()) return;
    const RenderMode mode = GetRenderMode();
    const Vector2 pixels = PixelRect().Size();
    // Set before the early return, so that a world canvas or an empty screen area keeps a scale of
    // 1.
    m_ScaleFactor = 1;
    m_CoversScreen = mode != RenderMode::WorldSpace;
    if (!m_CoversScreen || pixels.x <= 0 || pixels.y <= 0) return;

    RectTransform& rect = *GetRectTransform();
    if (const Ref<CanvasScaler> scaler = FindEnabled<CanvasScaler>(rect)) m_ScaleFactor = scaler->ScaleFor(pixels);
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0.5f, 0.5f});
    // With both anchors at one point, the size delta is the size itself: 2160x2880 pixels at a
    // scale of 1.5 give 1440x1920 units.
    rect.SetSizeDelta(pixels / m_ScaleFactor);
    if (mode == RenderMode::ScreenSpaceCamera) {
        const Transform& eye = *m_Camera->GetTransform();
        // The scale makes the canvas as high as the view at that distance: a view 48 high and 1920
        // units give 0.025. This needs the size set above.
        Place(eye.Position() + eye.Forward() * m_PlaneDistance, eye.Rotation(),
              m_Camera->ViewHeightAt(m_PlaneDistance) / rect.Size().y);
    } else {
        Place(Vector3(pixels / 2.0f, 0), Quaternion(), m_ScaleFactor);
    }
}

void Canvas::Place(Vector3 position, Quaternion rotation, float scale) const {
    RectTransform& rect = *GetRectTransform();
    rect.SetPositionAndRotation(position, rotation);
    // Divides the wanted world scale by the parent's, since a root may hang below a plain
    // transform: 0.025 under a parent of scale 2 becomes 0.0125.
    rect.SetLocalScale(Vector3(scale) / (rect.Parent() ? rect.Parent()->WorldScale() : Vector3(1)));
}

// For 2160x2880 pixels and the default reference the ratios are 2 and 1.5: Expand gives 1.5,
// Shrink gives 2, and a `Match` of 0.5 gives about 1.73. The lower bound of 1 prevents a division
// by zero.
float CanvasScaler::ScaleFor(Vector2 screenSize) const {
    const Vector2 ratio = screenSize / glm::max(ReferenceResolution, Vector2(1));
    if (Mode == ScreenMatch::Expand) return std::min(ratio.x, ratio.y);
    if (Mode == ScreenMatch::Shrink) return std::max(ratio.x, ratio.y);
    return std::pow(ratio.x, 1 - Match) * std::pow(ratio.y, Match);
}

void CanvasScaler::OnEnable() {
    UiBehaviour::OnEnable();
    // Refits at once instead of at the next update; FitToScreen ignores a canvas that is disabled
    // or nested.
    if (const Weak<Canvas>& canvas = GetRectTransform()->Parts().OwnCanvas) canvas->FitToScreen();
}

} // namespace engine
