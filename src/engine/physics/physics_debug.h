#pragma once

#include "engine/base/color.h"

namespace engine {

class Collider;

/// Outlines of colliders as they stand in the collision world, in the engine's debug lines.
namespace PhysicsDebug {

/// Every collider in the world; triggers in `triggerColor`.
void DrawColliders(Color color, Color triggerColor, float duration = 0);
/// Nothing for one that is not in the world.
void DrawCollider(const Collider& collider, Color color, float duration = 0);

} // namespace PhysicsDebug
} // namespace engine
