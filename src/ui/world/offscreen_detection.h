#pragma once

#include "engine/base/event.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
} // namespace engine

/// Tells when its object leaves the screen and when it comes back.
class IOffscreenDetection : public virtual Object {
public:
    Event<> BecameOnScreen;
    Event<> BecameOffScreen;
};

/// Judges by its object's position alone. It takes the object to begin on screen, and asks the main camera unless it
/// is given a source; it is silent while it has no camera.
class ScreenSpaceOffscreenDetection : public engine::Behaviour, public IOffscreenDetection {
public:
    using CameraSource = Delegate<Ref<engine::Camera>()>;

    /// The very edge is outside.
    static bool IsInScreen(float x, float y);

    void Init(const CameraSource& camera) { m_camera = camera; }
    bool IsOffscreen() const;

private:
    void LateUpdate() override;

    CameraSource m_camera;
    bool m_isOffScreen = false;
};

struct ScreenPoint {
    /// In pixels.
    Vector2 DevicePoint;
    /// In the units of the root canvas.
    Vector2 CanvasPoint;
};

/// The part of the screen that a rectangle of an overlay canvas covers.
class ScreenBound : public virtual Object {
public:
    explicit ScreenBound(const Ref<engine::RectTransform>& transform);

    ScreenPoint ClampInside(float x, float y) const;

private:
    Ref<engine::RectTransform> m_transform;
    Ref<engine::Canvas> m_rootCanvas;
};

/// Projects through a camera that may come later.
class WorldToScreenTransformer : public virtual Object {
public:
    const Ref<engine::Camera>& GetCamera() const { return m_cam; }
    void SetCamera(const Ref<engine::Camera>& camera) { m_cam = camera; }
    /// (0, 0) without a camera.
    Vector2 Transform(Vector3 worldPoint) const;

private:
    Ref<engine::Camera> m_cam;
};
