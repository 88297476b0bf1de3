#pragma once

#include <cmath>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/ref.h"

namespace engine {
class Camera;
}

/// What the chapter map and the dungeon map share: where a pointer meets the ground, when a map leaves input alone,
/// and the choice of the nearest of their widgets or nodes.
namespace HubMapInput {

/// The z at which the screen point's ray through the camera meets the ground.
float GroundZ(Vector2 screenPosition, const Ref<engine::Camera>& camera);
/// How far the ground under the held pointer has moved in z since `lastPosition`, which then becomes the pointer's.
float DragStep(Vector2& lastPosition, const Ref<engine::Camera>& camera);
/// Whether a map ignores pointers and glides no further: a popup is on top, or the chapter info popup or the confirm
/// popup is open; with `alsoQueuedMenus`, also a queued menu on top or the account level-up menu open.
bool IsPaused(bool alsoQueuedMenus);

/// The one whose distance is smallest in size, the first on ties; none when a threshold of at least 1e-5 is given and
/// that distance is not below it.
template <class T, class Distance>
Ref<T> GetClosest(const std::vector<Ref<T>>& items, float threshold, Distance distance) {
    Ref<T> closest;
    float best = 0;
    for (const Ref<T>& item : items) {
        const float d = std::abs(distance(*item));
        if (!closest || d < best) {
            closest = item;
            best = d;
        }
    }
    if (closest && threshold >= 1e-5f && best >= threshold) return nullptr;
    return closest;
}

/// The first at a distance of about zero, or else the nearest of those whose distance has the sign of the direction.
template <class T, class Distance>
Ref<T> GetClosestInDirection(const std::vector<Ref<T>>& items, float direction, Distance distance) {
    Ref<T> closest;
    float best = 0;
    for (const Ref<T>& item : items) {
        const float d = distance(*item);
        if (engine::Approximately(d, 0)) return item;
        if (engine::Sign(d) != engine::Sign(direction)) continue;
        if (!closest || std::abs(d) < best) {
            closest = item;
            best = std::abs(d);
        }
    }
    return closest;
}

/// How far a glide toward a target at that distance goes in one frame.
inline float GlideStep(float speed, float minSpeed, float distance, float deltaTime) {
    const float step = std::max(speed, minSpeed) * deltaTime;
    return engine::Sign(distance) * std::min(std::abs(distance), step);
}

} // namespace HubMapInput
