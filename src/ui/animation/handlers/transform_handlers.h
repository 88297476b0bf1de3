#pragma once

#include <cstddef>
#include <optional>

#include "engine/ui/rect_transform.h"
#include "ui/animation/handlers/kept_curve.h"
#include "ui/animation/handlers/ui_custom_animation_handler.h"

// A magnitude scales how far a curve strays from the straight line between its ends: 0 follows the line, 1 the curve.

namespace UI {

/// Sets the local x and y position.
class UIJitterAnimationHandler : public UICustomAnimationHandler<UIJitterAnimation, engine::Transform> {
    QUOR_TYPE(UIJitterAnimationHandler);

    void AnimateValues(float progress) override;
    void ResetTarget() override;

    float m_Magnitude = 1;
    std::optional<Vector3> m_StartingPosition;
    KeptCurveEnds m_XEnds;
    KeptCurveEnds m_YEnds;
};

/// Sets the world angle about z.
class UIRotationHandler : public UICustomAnimationHandler<UIRotationAnimation, engine::Transform> {
    QUOR_TYPE(UIRotationHandler);

    void AnimateValues(float progress) override;
    void ResetTarget() override;

    float m_Magnitude = 1;
    std::optional<Vector3> m_StartingEulers;
    KeptCurveEnds m_ZEnds;
};

/// Sets the local x and y scale.
class UIScaleAnimationHandler : public UICustomAnimationHandler<UIScaleAnimation, engine::Transform> {
    QUOR_TYPE(UIScaleAnimationHandler);

    void AnimateValues(float progress) override;

    // What a frame reads beyond the base's line starts the next line but one, as the references to the content and
    // the target start the next (`AnimateValues` checks it): the magnitude takes the room that the second ends leave.
    std::byte m_PastReferences[32];
    [[no_unique_address]] KeptCurveEnds m_XEnds;
    [[no_unique_address]] KeptCurveEnds m_YEnds;
    float m_Magnitude = 1;
};

/// Flies its target along an arc to a destination, which may move. However it ends, the target is left there.
class UITranslateToAnimationHandler : public UICustomAnimationHandler<UITranslateToAnimation, engine::RectTransform> {
    QUOR_TYPE(UITranslateToAnimationHandler);

public:
    const Ref<engine::RectTransform>& GetAnimateTo() const { return m_AnimateTo; }
    const Ref<engine::RectTransform>& GetAnimateFrom() const { return m_AnimateFrom; }
    void SetAnimateTo(const Ref<engine::RectTransform>& destination);
    /// Without one, the move starts where the target stands.
    void SetAnimateFrom(const Ref<engine::RectTransform>& start);
    void SetEndAction(Delegate<void()> callback) { callbackDelete = std::move(callback); }

    float GetContentDuration() const override;

private:
    void InitializeCustomAnimation() override;
    void AnimateValues(float progress) override;
    void OnAnimationEnd(bool interrupted) override;

    Vector2 StartPoint() const { return m_AnimateFrom ? m_AnimateFrom->Position() : m_OriginPosition; }
    Vector2 EndPoint() const { return m_AnimateTo->Position(); }
    void MoveTarget(Vector2 point) const;

    Ref<engine::RectTransform> m_AnimateTo;
    Ref<engine::RectTransform> m_AnimateFrom;
    Delegate<void()> callbackDelete;
    Vector3 m_OriginPosition;
    float m_ArcHeight = 0;
    float m_ArcApexPosition = 0;
};

} // namespace UI
