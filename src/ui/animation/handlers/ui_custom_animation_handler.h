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
    /// Whether `Content` gives one, and whether there is a target, as last seen alive: a frame asks both of every
    /// handler that plays, and calls nothing for them while nothing has been destroyed.
    bool HasContent() const {
        See();
        return m_SawContent;
    }
    bool HasTarget() const {
        See();
        return m_SawTarget;
    }
    /// For a change of the content or the target: they are seen afresh at the next look.
    void Unsee() { m_SeenAt = NeverSeen; }
    /// Takes the content and the target again from their references, and notes what it found (`Saw`).
    virtual void SeeAfresh() const = 0;
    void Saw(bool content, bool target) const {
        m_SawContent = content;
        m_SawTarget = target;
        m_SeenAt = engine::DestroyedCount();
    }
    void See() const {
        if (m_SeenAt != engine::DestroyedCount()) SeeAfresh();
    }

    // These three run only with content and a target.
    virtual void InitializeCustomAnimation() {}
    virtual void AnimateValues(float progress) {}
    virtual void ResetTarget() {}

    // These lie in the tail of the base's line of what a frame reads (`InlineLineStart`), before the content and the
    // target as last seen alive, which end that line.
    float m_ContentDuration = 0;

private:
    static constexpr uint64_t NeverSeen = ~uint64_t{0};

    void InitializeAnimation() override;
    void StartAnimation() override;
    void OnAnimationUpdate() override;
    void OnDisable() override;

    float m_ContentTimer = 0;
    // What `See` found, and `engine::DestroyedCount` then: forgotten whenever the content or the target is set.
    mutable uint64_t m_SeenAt = NeverSeen;
    mutable bool m_SawContent = false;
    mutable bool m_SawTarget = false;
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
        Unsee();
    }

    void SetTarget(const Ref<TTarget>& target) {
        KillAnimation();
        m_Target = target;
        Unsee();
    }

protected:
    Ref<UICustomAnimation> Content() const final { return m_Animation; }
    void OnContentValidation() override { Unsee(); }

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
    void SeeAfresh() const final {
        static_assert(offsetof(UICustomAnimationHandler, m_SeenTarget) + sizeof(m_SeenTarget) <= FrameLineEnd(),
                      "a frame reads one line of a handler beyond its head");
        m_SeenAnimation = m_Animation ? m_Animation.Get() : nullptr;
        m_SeenTarget = m_Target ? m_Target.Get() : nullptr;
        Saw(m_SeenAnimation != nullptr, m_SeenTarget != nullptr);
    }

    // Refreshed from the references by `See`.
    mutable TAnimation* m_SeenAnimation = nullptr;
    mutable TTarget* m_SeenTarget = nullptr;

protected:
    // Read only when they are set or something has been destroyed: past the line of what a frame reads.
    Ref<TAnimation> m_Animation;
    Ref<TTarget> m_Target;
};

} // namespace UI
