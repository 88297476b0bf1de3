#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/scene/behaviour.h"

namespace engine {

class RenderTexture;

enum class CameraClear { SolidColor, Depth, Nothing };

/// A view along its transform's forward axis. Viewport points run from (0, 0) at the bottom-left to (1, 1); the z of
/// a screen or viewport point is its distance in front of the camera, in world units.
class Camera : public Behaviour {
    QUOR_TYPE(Camera);

public:
    /// The first enabled camera whose object is tagged "MainCamera", if any.
    static Ref<Camera> Main();
    /// The enabled cameras in drawing order.
    static std::vector<Ref<Camera>> All();
    /// The same, in the order they were enabled, without making a list.
    static const std::vector<Ref<Camera>>& Enabled();

    /// The part of the screen or of the target texture that it draws into.
    Rect PixelArea() const;
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;
    /// The height of the view, in world units, at a distance in front of the camera.
    float ViewHeightAt(float distance) const;

    Matrix4 WorldToCamera() const;
    /// From camera space, which looks along +z, to GL's clip space.
    Matrix4 Projection() const;

    Vector3 WorldToViewportPoint(Vector3 point) const;
    Vector3 WorldToScreenPoint(Vector3 point) const;
    Vector3 ViewportToWorldPoint(Vector3 point) const;
    Vector3 ScreenToWorldPoint(Vector3 point) const;
    Vector3 ViewportToScreenPoint(Vector3 point) const;
    Vector3 ScreenToViewportPoint(Vector3 point) const;
    /// Rays start on the near plane.
    Ray ViewportPointToRay(Vector2 point) const;
    Ray ScreenPointToRay(Vector2 point) const;

    bool Sees(int layer) const { return (static_cast<uint32_t>(CullingMask) >> (layer & 31) & 1u) != 0; }

    bool Orthographic = false;
    /// Half the height of an orthographic view.
    float OrthographicSize = 5.0f;
    /// Vertical, in degrees.
    float FieldOfView = 60.0f;
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000.0f;
    /// Cameras of greater depth draw later.
    float Depth = 0.0f;
    int32_t CullingMask = -1;
    CameraClear Clear = CameraClear::SolidColor;
    Color BackgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// As fractions of the target.
    Rect Viewport{0.0f, 0.0f, 1.0f, 1.0f};
    Ref<RenderTexture> TargetTexture;
    bool RenderPostProcessing = false;

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
