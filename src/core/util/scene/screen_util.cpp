/*
 * Converts between pixels, physical sizes, world units and canvas units. The density functions
 * build on each other: `GetDPMM` on `GetDPI`, which on Android weighs the reported density against
 * a measured one cached in `s_AndroidDPI`. The projection and scaling functions work from a
 * camera's transform and its screen-to-world mapping, where the z of a screen point is its depth
 * in front of the camera. The canvas functions branch on the render mode, since it decides whether
 * positions are already pixels or must pass through a camera.
 */
#include "core/util/scene/screen_util.h"

#include "core/build_config.h"
#include "core/logging/debug_util.h"
#include "core/util/scene/component_util.h"
#include "engine/base/log.h"
#include "engine/device/java_bridge.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

using engine::Camera;
using engine::Canvas;
using engine::JavaObject;
using engine::RectTransform;
using engine::RenderMode;
using engine::Screen;

namespace Core::Util {
namespace {

/// A measured density further than this from the reported one is not trusted.
constexpr float MaxDpiDisagreement = 100;
constexpr float MillimetresPerInch = 25.4f;

// Zero or less means that no usable density has been found yet, so `GetAndroidDPI` tries again on
// its next call.
float s_AndroidDPI = 0;

bool IsAndroid() {
    return BuildConfig::Current().Platform == BuildPlatform::Android;
}

// Asks the platform over the Java bridge, so it may run only on Android. The two axes can differ
// slightly and are averaged: 400 and 410 give 405.
float MeasureAndroidDPI() {
    const JavaObject activity = JavaObject::CurrentActivity();
    const JavaObject metrics = JavaObject::Create("android.util.DisplayMetrics");
    activity.Call<JavaObject>("getWindowManager").Call<JavaObject>("getDefaultDisplay").Call("getMetrics", metrics);
    return (metrics.Get<float>("xdpi") + metrics.Get<float>("ydpi")) * 0.5f;
}

/// The width and height of the camera's view at the depth of a point.
Vector2 ViewSizeAt(const Camera& camera, Vector3 point) {
    const engine::Transform& eye = *camera.GetTransform();
    // Depth is measured along the view direction, not as the straight distance to the point,
    // because that is what `ScreenToWorldPoint` takes as z.
    const float depth = engine::Dot(point - eye.Position(), eye.Forward());
    const auto corner = [&](int x, int y) {
        // Going back into the camera's own space lines the axes up with the screen, so that x is
        // width and y is height however the camera is turned.
        return eye.InverseTransformPoint(camera.ScreenToWorldPoint(Vector3(x, y, depth)));
    };
    return glm::abs(Vector2(corner(camera.PixelWidth(), camera.PixelHeight()) - corner(0, 0)));
}

// Keeps one side of the rectangle and derives the other from the view's shape. For a 200 by 100
// rectangle and a 16 by 9 view, resizing the height gives 9 * 200 / 16 = 112.5, and resizing the
// width gives 16 * 100 / 9, about 177.8.
void MatchAspect(RectTransform& rect, Vector2 view, bool resizeHeight) {
    // Only the side that becomes the divisor must not be zero.
    if (Approximately(resizeHeight ? view.x : view.y, 0)) {
        engine::Log::Error(
            resizeHeight ? "CoreGameUtil.ScaleWorldCanvasToViewport: Trying to resize to a viewport with width 0."
                         : "CoreGameUtil.ScaleWorldCanvasToViewport: Trying to resize to a viewport with height 0.");
        return;
    }
    const Vector2 size = rect.SizeDelta();
    rect.SetSizeDelta(resizeHeight ? Vector2(size.x, view.y * size.x / view.x)
                                   : Vector2(view.x * size.y / view.y, size.y));
}

} // namespace

float GetDPI() {
    if (BuildConfig::Current().IsEditor) return GetEditorDPI();
    float dpi = Screen::Dpi();
    if (IsAndroid()) {
        const float measured = GetAndroidDPI();
        // With 420 reported, a measured 400 is taken, while a measured 160 is 260 away and leaves
        // 420 in place.
        if (std::abs(dpi - measured) <= MaxDpiDisagreement) dpi = measured;
    }
    // Both densities describe the panel, so they are scaled by the share of its height that is
    // drawn: 400 on a 2400 pixel panel drawn at 1200 becomes 200. The lower bound of 1 avoids
    // dividing by zero.
    dpi *= static_cast<float>(Screen::Height()) / static_cast<float>(std::max(Screen::Display().Height, 1));
    return Approximately(dpi, 0) ? DEFAULT_DPI : dpi;
}

float GetEditorDPI() {
    return Screen::Dpi();
}

float GetAndroidDPI() {
    if (s_AndroidDPI <= 0) s_AndroidDPI = IsAndroid() ? MeasureAndroidDPI() : Screen::Dpi();
    return s_AndroidDPI;
}

float GetDPMM() {
    return GetDPI() / MillimetresPerInch;
}

// Projects two points one world unit apart and measures their distance in pixels. The step goes to
// the camera's right, so both points have the same depth and perspective does not distort the
// result.
float PixelsPerMeter(Vector3 worldPosition) {
    const Ref<Camera> camera = Camera::Main();
    const Vector3 beside = worldPosition + camera->GetTransform()->Right();
    return engine::Magnitude(Vector2(camera->WorldToScreenPoint(beside) - camera->WorldToScreenPoint(worldPosition)));
}

float MetersPerPixel(Vector3 screenPosition) {
    const Ref<Camera> camera = Camera::Main();
    // At depth 0 a perspective camera maps every pixel to the same point, which would make the
    // result 0, so the depth is raised to at least the near plane.
    screenPosition.z = std::max(screenPosition.z, camera->NearClipPlane);
    const Vector3 above = screenPosition + engine::Axis::Up;
    return engine::Magnitude(Vector2(camera->ScreenToWorldPoint(above) - camera->ScreenToWorldPoint(screenPosition)));
}

Vector3 ProjectOntoCanvas(Vector3 worldPosition, const Ref<Canvas>& canvas, const Ref<Camera>& camera,
                          float zDepthMultiplier) {
    const RenderMode mode = canvas->GetRenderMode();
    if (mode == RenderMode::WorldSpace) return worldPosition;
    // Positions on an overlay canvas are screen pixels, so the depth is dropped.
    if (mode == RenderMode::ScreenSpaceOverlay) return {Vector2(camera->WorldToScreenPoint(worldPosition)), 0};

    const engine::Transform& eye = *camera->GetTransform();
    const Vector3 offset = worldPosition - eye.Position();
    const engine::Ray sight(eye.Position(), offset);
    // The plane distance runs along the view direction, so dividing by the cosine of the angle
    // gives the distance along the sight line: a plane at 10 seen at a cosine of 0.5 is 20 away. A
    // multiplier of 0 stops there; 0.5 with a position 8 away goes on to 24.
    const float toPlane = canvas->PlaneDistance() / engine::Dot(sight.Direction, eye.Forward());
    return sight.GetPoint(engine::Lerp(toPlane, toPlane + engine::Magnitude(offset), zDepthMultiplier));
}

void ScaleWorldCanvasToViewport(const Ref<Canvas>& canvas, const Ref<Camera>& camera, bool resizeToMatchAspect,
                                bool resizeHeight) {
    if (!canvas) return engine::Log::Error("Core.Util.SizeWorldCanvasToViewport: Null canvas.");
    if (canvas->GetRenderMode() != RenderMode::WorldSpace) {
        engine::Log::Error(Concat("Core.Util.SizeWorldCanvasToViewport: Canvas ",
                                  DebugUtil::GetScenePath(*canvas->GetSceneObject()), " is not a world space canvas."));
    }
    if (!camera) return engine::Log::Error("Core.Util.SizeWorldCanvasToViewport: Null camera.");

    RectTransform& rect = *canvas->GetRectTransform();
    const Vector2 view = ViewSizeAt(*camera, rect.Position());
    if (resizeToMatchAspect) MatchAspect(rect, view, resizeHeight);

    // Read only now, because `MatchAspect` may have changed the size.
    const Vector2 size = rect.SizeDelta();
    if (Approximately(size.x, 0)) {
        return engine::Log::Error(
            "CoreGameUtil.ScaleWorldCanvasToViewport: Trying to resize a rect transform with width 0.");
    }
    if (Approximately(size.y, 0)) {
        return engine::Log::Error(
            "CoreGameUtil.ScaleWorldCanvasToViewport: Trying to resize a rect transform with height 0.");
    }
    // The smaller ratio makes the whole canvas fit. An 800 by 600 canvas in a 16 by 9 view has
    // ratios 0.02 and 0.015; 0.015 makes it 12 by 9.
    rect.SetLocalScale(Vector3(std::min(view.x / size.x, view.y / size.y)));
}

Vector2 GetCanvasResolution(const Ref<RectTransform>& element) {
    const auto canvas = GetComponentInHighestParent<Canvas>(element);
    if (!canvas || !GetComponentInHighestParent<engine::CanvasScaler>(element)) return {1, 1};
    const auto rect = Cast<RectTransform>(canvas->GetTransform());
    return rect ? rect->SizeDelta() : Vector2(1, 1);
}

float GetCanvasScale(const Ref<RectTransform>& element) {
    const auto canvas = GetComponentInHighestParent<Canvas>(element);
    return canvas ? canvas->ScaleFactor() : 1;
}

Rect ScreenRectForUIRect(const Ref<RectTransform>& element, Ref<Canvas> canvas) {
    if (!canvas) canvas = GetComponentInHighestParent<Canvas>(element);
    if (!canvas) {
        engine::Log::Error(Format("CoreGameUtil.ScreenRectForUIRect: UIRect on {0} is not a child of a canvas.",
                                  DebugUtil::GetScenePath(*element->GetSceneObject())));
        return {};
    }
    const RenderMode mode = canvas->GetRenderMode();
    if (mode == RenderMode::ScreenSpaceOverlay) {
        const Vector2 size = element->Size() * canvas->ScaleFactor();
        // The position marks the pivot, so the pivot's share of the size is taken off to reach the
        // lower corner: a 200 by 100 pixel element at (500, 300) with a centred pivot starts at
        // (400, 250).
        return {Vector2(element->Position()) - size * element->Pivot(), size};
    }
    const Ref<Camera> camera = mode == RenderMode::ScreenSpaceCamera ? canvas->WorldCamera() : Camera::Main();
    const auto [bottomLeft, topLeft, topRight, bottomRight] = element->WorldCorners();
    return Rect::FromMinMax(Vector2(camera->WorldToScreenPoint(bottomLeft)),
                            Vector2(camera->WorldToScreenPoint(topRight)));
}

} // namespace Core::Util
