/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * PixelArea is the base of the sizes: Aspect comes from it, the view's width from Aspect, and the
 * projection and the conversions from that width. A change of the target's size or of the viewport
 * therefore shows in the next call, as no result is stored. World and viewport points are turned
 * into each other without the projection matrix, by the view's size at the point's distance, so a
 * change to the shape of the view has to go through ViewHeightAt to keep picking and drawing in
 * step.
 */
#include "engine/gfx/camera.h"

#include <algorithm>

#include <glm/ext/matrix_clip_space.hpp>

#include "engine/base/containers.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/texture.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// In the order of enabling. OnEnable and OnDisable alone change it.
std::vector<Ref<Camera>> s_Enabled;

// The width follows from the height by the aspect: with an aspect of 2 and a height of 10 the view
// is 20 by 10.
Vector2 ViewSizeAt(const Camera& camera, float distance) {
    return Vector2(camera.Aspect(), 1.0f) * camera.ViewHeightAt(distance);
}

/// Zero on an axis whose divisor is zero.
Vector2 Ratio(Vector2 value, Vector2 whole) {
    return {whole.x == 0 ? 0 : value.x / whole.x, whole.y == 0 ? 0 : value.y / whole.y};
}

} // namespace

// Goes by the order of enabling and not by Depth, so of two tagged cameras the one enabled earlier
// wins. The tags are read anew in each call; null when none matches.
Ref<Camera> Camera::Main() {
    const auto main = std::ranges::find_if(
        s_Enabled, [](const Ref<Camera>& camera) { return camera->GetSceneObject()->Tag() == "MainCamera"; });
    return main == s_Enabled.end() ? nullptr : *main;
}

std::vector<Ref<Camera>> Camera::All() {
    std::vector<Ref<Camera>> cameras = s_Enabled;
    // The sort is stable, so cameras of equal depth keep the order in which they were enabled:
    // depths 1, 0, 1 give the second, the first, then the third.
    std::ranges::stable_sort(cameras, {}, [](const Ref<Camera>& camera) { return camera->Depth; });
    return cameras;
}

// This is the live list: enabling or disabling a camera while looping over it invalidates the
// loop's iterators. All returns a copy that can be looped over in that case.
const std::vector<Ref<Camera>>& Camera::Enabled() {
    return s_Enabled;
}

// Not rounded to whole pixels. A viewport at (0.5, 0) of size (0.5, 1) on a target of 1920 by 1080
// gives the position (960, 0) and the size 960 by 1080.
Rect Camera::PixelArea() const {
    const Vector2 size = TargetTexture ? TargetTexture->Size() : Screen::Size();
    return {Viewport.Position() * size, Viewport.Size() * size};
}

int Camera::PixelWidth() const {
    return RoundToInt(PixelArea().width);
}

int Camera::PixelHeight() const {
    return RoundToInt(PixelArea().height);
}

// An area without width or height counts as square, which keeps a division by zero out of the
// projection and the conversions.
float Camera::Aspect() const {
    const Rect area = PixelArea();
    return area.width > 0 && area.height > 0 ? area.width / area.height : 1.0f;
}

// An orthographic view ignores the distance: a size of 5 gives a height of 10 everywhere. In
// perspective the height grows in proportion to it: 60 degrees at a distance of 10 give 2 * 10 *
// tan(30°), about 11.55. A negative distance gives a negative height.
float Camera::ViewHeightAt(float distance) const {
    return 2.0f * (Orthographic ? OrthographicSize : distance * std::tan(FieldOfView * Deg2Rad / 2.0f));
}

// The inverse of the camera's placement, built directly: undoing the move and then the turn equals
// turning back first and then moving by the negated position turned back. The transform's scale is
// left out, so scaling the object does not distort the view. An unturned camera at (0, 0, -10)
// puts the world's origin at z = 10.
Matrix4 Camera::WorldToCamera() const {
    const Quaternion back = Inverse(GetTransform()->Rotation());
    return TRS(back * -GetTransform()->Position(), back, Vector3(1.0f));
}

Matrix4 Camera::Projection() const {
    // The frustum's sides are measured on the near plane: 60 degrees and a near plane at 0.3 give
    // a half height of about 0.173. In perspective the near plane must lie above 0, since the
    // sides would otherwise have no size to divide by.
    const Vector2 half = ViewSizeAt(*this, NearClipPlane) / 2.0f;
    return Orthographic ? glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, NearClipPlane, FarClipPlane)
                        : glm::frustumLH_NO(-half.x, half.x, -half.y, half.y, NearClipPlane, FarClipPlane);
}

// Dividing by the view's size at the point's own distance does the perspective: with 60 degrees, a
// point 5 ahead and 2.887 up lies at 2.887 / 5.774 + 0.5, the top edge. In perspective, a point
// level with the camera has a view of no size and lands on the centre through Ratio, and one
// behind it comes out mirrored, so callers should look at the sign of z before using x and y.
Vector3 Camera::WorldToViewportPoint(Vector3 point) const {
    const Vector3 local = MultiplyPoint(WorldToCamera(), point);
    return {Ratio(Vector2(local), ViewSizeAt(*this, local.z)) + 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 point) const {
    return ViewportToScreenPoint(WorldToViewportPoint(point));
}

// Undoes WorldToViewportPoint, and like WorldToCamera leaves the transform's scale out. In
// perspective, a z of 0 gives the camera's own position whatever x and y are.
Vector3 Camera::ViewportToWorldPoint(Vector3 point) const {
    const Vector3 local((Vector2(point) - 0.5f) * ViewSizeAt(*this, point.z), point.z);
    return GetTransform()->Position() + GetTransform()->Rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 point) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(point));
}

Vector3 Camera::ViewportToScreenPoint(Vector3 point) const {
    const Rect area = PixelArea();
    return {area.Position() + Vector2(point) * area.Size(), point.z};
}

// An area without width or height gives 0 on that axis instead of dividing by zero. The distance
// passes through unchanged.
Vector3 Camera::ScreenToViewportPoint(Vector3 point) const {
    const Rect area = PixelArea();
    return {Ratio(Vector2(point) - area.Position(), area.Size()), point.z};
}

Ray Camera::ViewportPointToRay(Vector2 point) const {
    // The view's size at distance 1 gives the sideways drift per unit forwards: the middle of the
    // top edge at 60 degrees yields (0, 0.577, 1) before the camera's rotation. Orthographic rays
    // have no drift and run parallel, differing in their origins alone.
    const Vector2 spread = Orthographic ? Vector2() : (point - 0.5f) * ViewSizeAt(*this, 1.0f);
    return {ViewportToWorldPoint({point, NearClipPlane}), GetTransform()->Rotation() * Vector3(spread, 1.0f)};
}

Ray Camera::ScreenPointToRay(Vector2 point) const {
    // The z of 0 is a filler: the conversion only hands it on, and it is dropped again here.
    return ViewportPointToRay(Vector2(ScreenToViewportPoint({point, 0.0f})));
}

// Goes to the end, so a camera that is disabled and enabled again falls behind the others, which
// can change what Main finds and the order among equal depths.
void Camera::OnEnable() {
    s_Enabled.emplace_back(this);
}

void Camera::OnDisable() {
    RemoveFirst(s_Enabled, this);
}

} // namespace engine

// Repeats the enumerators of the header, so a new one has to be added in both places.
QUOR_ENUM(engine::CameraClear, SolidColor, Depth, Nothing);

// Names each public data field of the class; one added to the header has to be listed here as
// well.
QUOR_REGISTER(engine::Camera) {
    QUOR_FIELDS(Orthographic, OrthographicSize, FieldOfView, NearClipPlane, FarClipPlane, Depth);
    QUOR_FIELDS(CullingMask, Clear, BackgroundColor, Viewport, TargetTexture, RenderPostProcessing);
}
