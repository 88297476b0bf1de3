#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/scene/authored_event.h"
#include "engine/scene/behaviour.h"
#include "ui/animation/handlers/handler_playing_listener.h"

namespace UI {

/// A component that plays one animation, and starts other handlers and fires events at set times. It is the simpler
/// of the two animation systems; menus and buttons use `RizevController`.
class UIBaseAnimationHandler : public engine::Behaviour {
    QUOR_TYPE(UIBaseAnimationHandler);

public:
    /// As a duration, that of the content; as a timing, the end.
    static constexpr float DIFFER_DURATION = -1;

    enum class Trigger { None, OnEnable };

    /// Something that happens at most once in a play.
    struct Cue {
        std::string m_Name;
        /// It happens at the end if it has not by then.
        bool m_Guaranteed = false;
        bool m_AfterStartDelay = false;
        float m_Timing = DIFFER_DURATION;
        bool m_Played = false;

        /// By timing, then by name.
        int CompareTo(const Cue& other) const;
    };

    struct AnimationTreeNode : Cue {
        Ref<UIBaseAnimationHandler> m_Handler;
        void Run() const;
    };

    struct AnimationEvent : Cue {
        engine::AuthoredEvent m_Event;
        void Run() const;
    };

    /// Any negative time of -0.5 or less is `DIFFER_DURATION`; the rest are raised to 0.
    static float ValidateTimeValue(float value) { return value > -0.5f ? std::max(value, 0.0f) : DIFFER_DURATION; }

    /// Without `playTree`, only the children and events at time 0 and the guaranteed ones run.
    void PlayAnimation(bool playTree = true);
    void EndAnimation(bool interrupted);
    void KillAnimation() { EndAnimation(true); }
    bool IsPlaying() const { return m_Playing; }
    /// From now on `listener` hears each start and stop. Returns whether it plays now, which the listener counts as
    /// the first start.
    bool AddPlayingListener(const Ref<IHandlerPlayingListener>& listener);
    void RemovePlayingListener(const Ref<IHandlerPlayingListener>& listener);
    bool IsTreePlaying();
    /// This handler and all below it, breadth first. It is worked out once.
    const std::vector<Weak<UIBaseAnimationHandler>>& FlattenAnimationTree();

    float GetTotalDuration() const;
    float GetTiming(float timing, bool afterStartDelay) const;
    void SetStartDelay(float seconds);

    /// Joins an event with the same timing, if there is one.
    void AddAnimationEvent(bool afterStartDelay, float timing, const Delegate<void()>& action);
    void AddAnimationEvent(float timing, const Delegate<void()>& action) { AddAnimationEvent(false, timing, action); }
    void ForceAllEvents();
    void DestroyMyself();

    Trigger GetTrigger() const { return m_Trigger; }
    engine::AuthoredEvent& OnAnimationStartEvent() { return m_OnAnimationStartEvent; }
    engine::AuthoredEvent& OnAnimationEndEvent() { return m_OnAnimationEndEvent; }

    /// Normalises the times, names and order of what was authored.
    void OnValidate();

    virtual bool IsContentLooped() const { return false; }
    virtual float GetContentDuration() const { return 0; }
    virtual std::string GetContentName() const { return {}; }

    /// Where the fields that a frame of a play reads begin. Its block places them at the start of a line of memory
    /// (see `detail::NewInline`), and the handlers below keep what their frames read within that line
    /// (`FrameLineEnd`), so that a frame reads the head of a handler and that one line.
    static constexpr size_t InlineLineStart();
    static constexpr size_t FrameLineEnd() { return InlineLineStart() + 64; }

protected:
    virtual void InitializeAnimation() {}
    virtual void StartAnimation() {}
    virtual void OnAnimationUpdate() {}
    virtual void OnAnimationEnd(bool interrupted) {}
    virtual void OnContentValidation() {}
    /// True while a play ends the one before it, and will set up its own at once.
    bool IsRestarting() const { return m_Restarting; }
    /// Within `InitializeAnimation`: the play's own animation starts in the same call, with no delay before it.
    bool StartsAtOnce() const { return !m_FrameDelayStart && !m_DelayStart; }
    /// It plays, has not been advanced since its play began, and nothing hears it start or end: no cues, events or
    /// listeners. Playing it again would set it up just as it stands, if its own state is as it was.
    bool StandsAtQuietStart() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    float TimeStep() const;
    /// `TimeStep` within `OnAnimationUpdate`: the step that the frame's advance took, unless something was called
    /// since (a cue, an event, the start) that might have changed the clocks.
    float FrameStep() const { return m_StepKept ? m_KeptStep : TimeStep(); }

private:
    void Update() override;
    /// One frame of the animation.
    void Advance();
    /// Tells the listeners; a handler that stops leaves the update pass at its next update.
    void SetPlaying(bool playing);
    void RefreshListeners();
    void BeginOwnAnimation();
    /// Runs the unplayed cues that are due.
    template <class Cues, class IsDue>
    void RunCues(Cues& cues, IsDue isDue);
    bool IsDueAtStart(const Cue& cue) const;

    // What only a play's start or end reads lies first; what every frame of a play reads comes last (below).
    std::vector<AnimationTreeNode> m_AnimationTree;
    std::vector<AnimationEvent> m_AnimationEvents;
    uint32_t m_StartFrameDelay = 0;
    /// The frames of the start's frame delay that have passed.
    uint32_t m_DelayedFrames = 0;

    /// What the listeners were last told: playing, and not destroyed.
    bool m_ToldPlaying = false;
    bool m_Gone = false;
    bool m_Restarting = false;
    Trigger m_Trigger = Trigger::None;
    std::string m_HandlerName;
    engine::AuthoredEvent m_OnAnimationStartEvent;
    engine::AuthoredEvent m_OnAnimationEndEvent;
    std::vector<Weak<UIBaseAnimationHandler>> m_FlattenedTree;
    std::vector<Weak<IHandlerPlayingListener>> m_PlayingListeners;

    // What a frame of a play reads, last, so that the fields of the handlers below that their frames read follow it
    // in the same line of memory (`InlineLineStart`): the tail padding holds the first of them.
    alignas(16) float m_Timer = 0;
    float m_StartDelay = 0;
    float m_Duration = DIFFER_DURATION;
    bool m_Playing = false;
    bool m_PlayingTree = false;
    bool m_FrameDelayStart = false;
    bool m_DelayStart = false;
    bool m_UseUnScaledTime = false;
    /// Set by the first frame of a play.
    bool m_Advanced = false;
    /// It has cues or events, which a frame must look at: set wherever either list is filled.
    bool m_HasCues = false;
    /// While the frame's advance calls `OnAnimationUpdate` with nothing called in between: the step it took then.
    bool m_StepKept = false;
    float m_KeptStep = 0;
};

constexpr size_t UIBaseAnimationHandler::InlineLineStart() {
    return offsetof(UIBaseAnimationHandler, m_Timer);
}

} // namespace UI
