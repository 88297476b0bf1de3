/*
 * Relates world positions to the screen: one class raises events as its object crosses the edge,
 * one clamps screen points into a rectangle, and one projects points through a camera set from
 * outside.
 */
#include "ui/world/offscreen_detection.h"

#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "engine/reflect/register.h"
#include "engine/ui/canvas.h"

bool ScreenSpaceOffscreenDetection::IsInScreen(float x, float y) {
    const Vector2 screen = engine::Screen::Size();
    return x > 0 && y > 0 && x < screen.x && y < screen.y;
}

bool ScreenSpaceOffscreenDetection::IsOffscreen() const {
    // One placed in content is given no source: it would never tell anything without a camera of its own.
    const Ref<engine::Camera> camera = m_camera ? m_camera() : engine::Camera::Main();
    // Repeating the last answer makes LateUpdate see no change, so no event is raised.
    if (!camera) return m_isOffScreen;
    const Vector3 point = camera->WorldToScreenPoint(GetTransform()->Position());
    return !IsInScreen(point.x, point.y);
}

void ScreenSpaceOffscreenDetection::LateUpdate() {
    const bool off = IsOffscreen();
    // The new state is stored before the event is raised, so a crossing is told once.
    if (std::exchange(m_isOffScreen, off) != off) (off ? BecameOffScreen : BecameOnScreen)();
}

ScreenBound::ScreenBound(const Ref<engine::RectTransform>& transform)
    : m_transform(transform), m_rootCanvas(transform->GetCanvas()->RootCanvas()) {}

ScreenPoint ScreenBound::ClampInside(float x, float y) const {
    const auto corners = m_transform->WorldCorners();
    // Corners 0 and 2 are opposite, and serve as the least and the greatest x and y.
    const Vector2 point(engine::Clamp(x, corners[0].x, corners[2].x), engine::Clamp(y, corners[0].y, corners[2].y));
    return {point, point / m_rootCanvas->ScaleFactor()};
}

Vector2 WorldToScreenTransformer::Transform(Vector3 worldPoint) const {
    return m_cam ? Vector2(m_cam->WorldToScreenPoint(worldPoint)) : Vector2();
}

QUOR_REGISTER(ScreenSpaceOffscreenDetection) {}
