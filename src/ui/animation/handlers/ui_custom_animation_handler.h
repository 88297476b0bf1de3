#pragma once

#include "engine/base/destroyed_count.h"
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
    // target as last seen alive, which end that line.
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
        m_SeenAt = NeverSeen;
    }

    void SetTarget(const Ref<TTarget>& target) {
        KillAnimation();
        m_Target = target;
        m_SeenAt = NeverSeen;
    }

protected:
    Ref<UICustomAnimation> Content() const final { return m_Animation; }
    bool HasContent() const final { return LiveAnimation() != nullptr; }
    bool HasTarget() const final { return LiveTarget() != nullptr; }
    void OnContentValidation() override { m_SeenAt = NeverSeen; }

    /// The content and the target as last seen alive (see `engine::SeenAlive`), or null: a frame of a play works
    /// through these, which lie in its line, and reads neither lifetime while nothing has been destroyed.
    TAnimation* LiveAnimation() const {
        See();
        return m_SeenAnimation;
    }
    TTarget* LiveTarget() const {
        See();
        return m_SeenTarget;
    }

private:
    static constexpr uint64_t NeverSeen = ~uint64_t{0};

    void See() const {
        static_assert(offsetof(UICustomAnimationHandler, m_SeenTarget) + sizeof(m_SeenTarget) <= FrameLineEnd(),
                      "a frame reads one line of a handler beyond its head");
        const uint64_t destroyed = engine::DestroyedCount();
        if (destroyed == m_SeenAt) return;
        m_SeenAnimation = m_Animation ? m_Animation.Get() : nullptr;
        m_SeenTarget = m_Target ? m_Target.Get() : nullptr;
        m_SeenAt = destroyed;
    }

    // Refreshed from the references whenever `engine::DestroyedCount` has moved, and forgotten whenever either is set.
    mutable uint64_t m_SeenAt = NeverSeen;
    mutable TAnimation* m_SeenAnimation = nullptr;
    mutable TTarget* m_SeenTarget = nullptr;

protected:
    // Read only when they are set or something has been destroyed: past the line of what a frame reads.
    Ref<TAnimation> m_Animation;
    Ref<TTarget> m_Target;
};

} // namespace UI
