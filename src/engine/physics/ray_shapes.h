#pragma once

#include "engine/base/math.h"

// Exact ray tests against the primitive shapes, each in the shape's own frame with its centre at the origin and the
// direction of length one. A ray that starts inside the shape misses it. On a hit, `distance` is at most
// `maxDistance` and `normal` is the outward normal where the ray enters.
namespace engine::RayShapes {

bool Box(Vector3 origin, Vector3 direction, Vector3 halfExtents, float maxDistance, float& distance, Vector3& normal);
bool Sphere(Vector3 origin, Vector3 direction, float radius, float maxDistance, float& distance, Vector3& normal);
/// Upright: its segment runs from -halfSegment to +halfSegment along y.
bool Capsule(Vector3 origin, Vector3 direction, float radius, float halfSegment, float maxDistance, float& distance,
             Vector3& normal);

} // namespace engine::RayShapes
