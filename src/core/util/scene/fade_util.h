#pragma once

#include "engine/base/delegate.h"
#include "engine/scene/routine.h"

namespace engine {
class Transform;
}

// Simple timed effects.
namespace Core::Util {

/// Sets the alpha of each image's colour in the subtree, and the renderer alpha of each other graphic.
void SetAlphaRecursively(const Ref<engine::Transform>& transform, float alpha);

/// Fades a subtree evenly over real time, and ends exactly on `alpha`. With a negative `startAlpha` it starts from the
/// renderer alpha of the subtree's last graphic.
Routine Fade(Ref<engine::Transform> toFade, float alpha, float fadeTime, float startAlpha = -1,
             Delegate<void(float)> didSetAlpha = nullptr);

/// Reports progress each frame of a span of game time, from 0 to exactly 1. Either callback may be empty.
Routine DoForDuration(float duration, Delegate<void(float)> onProgress, Delegate<void()> onComplete = nullptr);

} // namespace Core::Util
