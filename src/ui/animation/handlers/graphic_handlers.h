#pragma once

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphics/image.h"
#include "ui/animation/handlers/kept_curve.h"
#include "ui/animation/handlers/ui_custom_animation_handler.h"

namespace UI {

/// Fades a canvas group.
class UIAlphaAnimationHandler : public UICustomAnimationHandler<UIAlphaAnimation, engine::CanvasGroup> {
    void AnimateValues(float progress) override;

    /// Most fades hold their alpha for a while before they fall.
    KeptFlatStretch m_Alpha;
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
    /// Plays the flash from its start. One that stands at its start already (played again since the handlers last
    /// ran, as a unit hit several times in a frame is) is only laid on its target again, and not even that when it was
    /// laid in the same frame: what it copies of its target (sprite, pivot, place, size) changes only with layout,
    /// which comes after the frame's updates. Its colour is set again only if its target's colour or its animation's
    /// length has changed since.
    void Flash();

private:
    void InitializeCustomAnimation() override;
    /// Gives the overlay its target's sprite, pivot, place and size.
    void LayOverlay();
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
    /// What the play worked its start out from.
    Color m_FromColor = Color::Clear;
    float m_FromDuration = 0;
    /// The frame in which the overlay was last laid on its target.
    int m_LaidFrame = -1;
};

} // namespace UI
