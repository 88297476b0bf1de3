#pragma once

#include "engine/reflect/register.h"
#include "ui/animation/handlers/ui_base_animation_handler.h"
#include "ui/animation/handlers/ui_custom_animation.h"

namespace UI {

/// Plays a `UICustomAnimation` on a target. Disabling it resets the target and holds the animation where it is.
class UICustomAnimationHandlerBase : public UIBaseAnimationHandler {
    QUOR_TYPE(UICustomAnimationHandlerBase);

public:
    void SetLooping(bool loop) { m_Loop = loop; }

    bool IsContentLooped() const override { return m_Loop; }
    float GetContentDuration() const override;
    std::string GetContentName() const override;

protected:
    virtual Ref<UICustomAnimation> Content() const = 0;
    /// Whether `Content` gives one, asked without taking a reference: a frame asks it of every handler that plays.
    virtual bool HasContent() const = 0;
    virtual bool HasTarget() const = 0;

    // These three run only with content and a target.
    virtual void InitializeCustomAnimation() {}
    virtual void AnimateValues(float progress) {}
    virtual void ResetTarget() {}

    // These lie in the tail of the base's line of what a frame reads (`InlineLineStart`), before the content and the
    // target, which end that line.
    float m_ContentDuration = 0;

private:
    void InitializeAnimation() override;
    void StartAnimation() override;
    void OnAnimationUpdate() override;
    void OnDisable() override;

    float m_ContentTimer = 0;
    bool m_Loop = false;
};

/// A handler with its kinds of content and target. Replacing either interrupts the animation.
template <class TAnimation, class TTarget>
class UICustomAnimationHandler : public UICustomAnimationHandlerBase {
public:
    QUOR_TEMPLATE_TYPE(UICustomAnimationHandler) { QUOR_FIELDS(m_Animation, m_Target); }

    const Ref<TTarget>& GetTarget() const { return m_Target; }

    void SetAnimation(const Ref<TAnimation>& animation) {
        KillAnimation();
        m_Animation = animation;
    }

    void SetTarget(const Ref<TTarget>& target) {
        KillAnimation();
        m_Target = target;
    }

protected:
    Ref<UICustomAnimation> Content() const final { return m_Animation; }
    bool HasContent() const final { return static_cast<bool>(m_Animation); }
    bool HasTarget() const final {
        static_assert(offsetof(UICustomAnimationHandler, m_Target) + sizeof(m_Target) <= FrameLineEnd(),
                      "a frame reads one line of a handler beyond its head");
        return static_cast<bool>(m_Target);
    }

    Ref<TAnimation> m_Animation;
    Ref<TTarget> m_Target;
};

} // namespace UI
