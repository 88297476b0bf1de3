#pragma once

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphics/image.h"
#include "ui/animation/handlers/ui_custom_animation_handler.h"

namespace UI {

/// Fades a canvas group.
class UIAlphaAnimationHandler : public UICustomAnimationHandler<UIAlphaAnimation, engine::CanvasGroup> {
    void AnimateValues(float progress) override;
};

/// Colours an image from a gradient, at the point that a curve gives.
class UIColorAnimationHandler : public UICustomAnimationHandler<UIColorAnimation, engine::Image> {
    void AnimateValues(float progress) override;
};

/// Covers an image with a flat colour cut to its shape, for as long as it plays.
class UIFlashAnimationHandler : public UICustomAnimationHandler<UIColorAnimation, engine::Image> {
    QUOR_TYPE(UIFlashAnimationHandler);

public:
    /// Where the overlay goes; under the handler when there is none.
    void SetFlashParent(const Ref<engine::Transform>& parent);

private:
    void InitializeCustomAnimation() override;
    void AnimateValues(float progress) override;
    void OnAnimationEnd(bool interrupted) override;
    void OnDestroy() override;
    void MakeOverlay();
    void RemoveOverlay();

    Ref<engine::Transform> m_FlashParent;
    Ref<engine::SceneObject> m_Flash;
    /// The overlay's own image, which cuts the flash to the target's shape.
    Ref<engine::Image> m_FlashShape;
    Ref<engine::Image> m_FlashImage;
};

} // namespace UI
