#pragma once

#include <vector>

#include "core/util/geometry/circle_2d.h"
#include "core/util/vector_util.h"
#include "engine/base/ref.h"

namespace engine {
class Camera;
}

// Arcs, rays, circles and the ground plane, y = 0.
namespace Core::Util {

/// Leaves `start` tilted up by `angle`; a straight line where no such arc exists. In every arc `delta` is clamped to
/// [0, 1].
Vector3 LerpArc1(Vector3 start, Vector3 end, float angle, float delta);
/// The control point lies `apexPercent` of the way along (half, for `LerpArc2`), raised by `heightPercent` of the
/// distance between the ends.
Vector3 LerpArc2(Vector3 start, Vector3 end, float heightPercent, float delta);
Vector3 LerpArc3(Vector3 start, Vector3 end, float heightPercent, float apexPercent, float delta);
Vector3 LerpArc3(Vector3 start, Vector3 end, Vector3 normal, float heightPercent, float apexPercent, float delta);
/// A level or rising path bulges upwards, a falling one towards positive x.
Vector2 Lerp2DArc4(Vector2 start, Vector2 end, float heightPercent, float apexPercent, float delta);

/// The nearest point of the ray's whole line.
Vector2 ProjectOntoRay2D(Vector2 point, const engine::Ray2D& ray);
/// True when the lines meet ahead of `ray1`. A meeting point behind it is still handed out.
bool RayRayIntersection2D(Vector2& intersection, const engine::Ray2D& ray1, const engine::Ray2D& ray2);
/// True when the lines meet anywhere; false for skew and parallel ones.
bool RayRayIntersection(Vector3& intersection, const engine::Ray& ray1, const engine::Ray& ray2);

/// Always true.
bool InternalHomotheticCenter(const Circle2D& circle0, const Circle2D& circle1, Vector2& ihCenter);
/// False for equal radii, where the centre lies at infinity.
bool ExternalHomotheticCenter(const Circle2D& circle0, const Circle2D& circle1, Vector2& ehCenter);
/// Where lines through the point touch the circle; nowhere for a point inside it.
std::vector<Vector2> TangetPoints(const Circle2D& circle, Vector2 collinearPoint);

/// The ground may lie behind the ray. A level ray gives zero.
Vector3 RayToGround(const engine::Ray& r);
float RayDistanceToGround(const engine::Ray& r);
/// With no camera these use the main one.
Vector3 ScreenToGround(Vector3 screenPos, const Ref<engine::Camera>& camera = nullptr);
Vector3 ViewportToGround(Vector3 viewportPos, const Ref<engine::Camera>& camera = nullptr);
/// Where a ray from `position + up` along `-up`, of any length, meets a collider on the layers of the mask; the
/// position itself when it meets none.
Vector3 FindGround(Vector3 position, Vector3 up, int layerMask);

} // namespace Core::Util
