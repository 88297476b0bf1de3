#pragma once

#include "core/util/util.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
} // namespace engine

// How the screen relates to physical sizes, to the world and to canvases.
namespace Core::Util {

/// For tools to set; nothing here reads it.
inline float s_EditorDPI = 0;

/// Dots per inch of the picture as it is drawn, which a lowered resolution lowers too. Never 0.
float GetDPI();
float GetEditorDPI();
/// The density that follows from the panel's size. The first positive answer is kept.
float GetAndroidDPI();
/// Dots per millimetre.
float GetDPMM();

/// These two use the main camera.
float PixelsPerMeter(Vector3 worldPosition);
float MetersPerPixel(Vector3 screenPosition);

/// Where something must be on the canvas to cover the position. On a camera's canvas, a multiplier of 1 pushes it
/// behind the plane by the position's own distance.
Vector3 ProjectOntoCanvas(Vector3 worldPosition, const Ref<engine::Canvas>& canvas, const Ref<engine::Camera>& camera,
                          float zDepthMultiplier = 0);
/// Scales a world canvas to fit the camera's view, if asked after giving it the view's shape. Bad input is logged.
void ScaleWorldCanvasToViewport(const Ref<engine::Canvas>& canvas, const Ref<engine::Camera>& camera,
                                bool resizeToMatchAspect, bool resizeHeight);

/// The size of the outermost canvas, or (1, 1) when it or its scaler is missing.
Vector2 GetCanvasResolution(const Ref<engine::RectTransform>& element);
/// The scale factor of the outermost canvas, or 1.
float GetCanvasScale(const Ref<engine::RectTransform>& element);
/// In pixels. An element outside any canvas is logged, and gives an empty rectangle.
Rect ScreenRectForUIRect(const Ref<engine::RectTransform>& element, Ref<engine::Canvas> canvas = nullptr);

} // namespace Core::Util
