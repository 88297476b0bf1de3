/*
 * Runs timed effects as routines that do one step per frame. Fade works out an alpha from the
 * elapsed real time and has SetAlphaRecursively write it to the whole subtree, while DoForDuration
 * only reports progress in game time. Both measure from a stored start instead of adding up frame
 * times, and both finish with a separate step for the exact end value.
 */
#include "core/util/scene/fade_util.h"

#include "core/util/scene/hierarchy_util.h"
#include "engine/scene/time.h"
#include "engine/ui/graphics/image.h"

using engine::Graphic;
using engine::Time;
using engine::Transform;

namespace Core::Util {
namespace {

float CurrentAlpha(const Ref<Transform>& root, float fallback) {
    // Inactive graphics count as well, as they do when the alpha is written.
    const auto graphics = root->GetComponentsInChildren<Graphic>(true);
    return graphics.empty() ? fallback : graphics.back()->RendererAlpha();
}

} // namespace

void SetAlphaRecursively(const Ref<Transform>& transform, float alpha) {
    ApplyRecursively(transform, [alpha](const Ref<Transform>& node) {
        const auto graphic = node->GetComponent<Graphic>();
        if (Is<engine::Image>(graphic)) {
            graphic->SetColor(graphic->GetColor().WithAlpha(alpha));
        } else if (graphic) {
            graphic->SetRendererAlpha(alpha);
        }
    });
}

Routine Fade(Ref<Transform> toFade, float alpha, float fadeTime, float startAlpha, Delegate<void(float)> didSetAlpha) {
    const auto apply = [&](float value) {
        SetAlphaRecursively(toFade, value);
        if (didSetAlpha) didSetAlpha(value);
    };
    const double start = Time::RealtimeSinceStartup();
    if (startAlpha < 0) startAlpha = CurrentAlpha(toFade, startAlpha);
    // Fading from 1 to 0 over 2 seconds, a frame at 0.5 seconds gets a quarter of the way, which
    // is 0.75. With a time of zero the loop is skipped, so nothing is divided by zero.
    for (double elapsed = 0; elapsed < fadeTime; elapsed = Time::RealtimeSinceStartup() - start) {
        apply(engine::Lerp(startAlpha, alpha, static_cast<float>(elapsed / fadeTime)));
        co_await NextFrame();
    }
    apply(alpha);
}

Routine DoForDuration(float duration, Delegate<void(float)> onProgress, Delegate<void()> onComplete) {
    const double start = Time::Elapsed();
    for (float elapsed = 0; elapsed < duration; elapsed = static_cast<float>(Time::Elapsed() - start)) {
        if (onProgress) onProgress(elapsed / duration);
        co_await NextFrame();
    }
    // The loop ends before progress reaches 1, so the final report is made here, ahead of
    // onComplete. A zero duration gives this report alone.
    if (onProgress) onProgress(1);
    if (onComplete) onComplete();
}

} // namespace Core::Util
