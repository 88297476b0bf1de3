#pragma once

#include <vector>

#include "engine/base/ref.h"

namespace engine {

class Transform;

/// The highest transforms with pose watchers below them whose world pose may have changed since the watchers were last
/// taken (`Transform::TakeMovedWatchers`). Inline, so that their one taker, the collision world, sees at a glance that
/// none has moved: most of its queries come while nothing that it watches has.
inline std::vector<Ref<Transform>>& MovedWatchedTransforms() {
    static auto& moved = *new std::vector<Ref<Transform>>;
    return moved;
}

} // namespace engine
