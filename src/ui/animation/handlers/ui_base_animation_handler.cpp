/*
 * Runs a play as a clock that goes through an optional delay in frames, an optional delay in time
 * and then the content, firing cues on the way. `PlayAnimation` ends the play before it, resets
 * the clock and the cues and fires what is due at time 0; `Update` then advances the clock until
 * it passes the total duration, and `EndAnimation` runs the guaranteed cues still owed. Cues,
 * events and listeners may end or restart the play from within, so `m_Playing` is tested again
 * before the content is started or updated.
 */
#include "ui/animation/handlers/ui_base_animation_handler.h"

#include "core/time/time_scale_manager.h"
#include "core/util/util.h"
#include "engine/base/containers.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "ui/animation/rizev_timing.h"

QUOR_ENUM(UI::UIBaseAnimationHandler::Trigger, None, OnEnable);

QUOR_REGISTER(UI::UIBaseAnimationHandler::AnimationTreeNode) {
    QUOR_FIELDS(m_Name, m_Handler, m_Guaranteed, m_AfterStartDelay, m_Timing);
}

QUOR_REGISTER(UI::UIBaseAnimationHandler::AnimationEvent) {
    QUOR_FIELDS(m_Name, m_Event, m_Guaranteed, m_AfterStartDelay, m_Timing);
}

QUOR_REGISTER(UI::UIBaseAnimationHandler) {
    QUOR_FIELDS(m_HandlerName, m_StartFrameDelay, m_StartDelay, m_Duration, m_Trigger, m_UseUnScaledTime,
                m_AnimationTree, m_AnimationEvents, m_OnAnimationStartEvent, m_OnAnimationEndEvent);
    QUOR_METHOD(PlayAnimation);
    QUOR_METHOD(KillAnimation);
    QUOR_METHOD(DestroyMyself);
}

namespace UI {

using Core::Util::Approximately;
using Core::Util::EPSILON;

int UIBaseAnimationHandler::Cue::CompareTo(const Cue& other) const {
    const int byTime = RizevTiming::Compare(m_Timing, other.m_Timing);
    return byTime != 0 ? byTime : m_Name.compare(other.m_Name);
}

void UIBaseAnimationHandler::AnimationTreeNode::Run() const {
    // The child plays its own tree as well, so one play cascades through all the levels below.
    if (m_Handler) m_Handler->PlayAnimation(true);
}

void UIBaseAnimationHandler::AnimationEvent::Run() const {
    m_Event();
}

template <class Cues, class IsDue>
void UIBaseAnimationHandler::RunCues(Cues& cues, IsDue isDue) {
    // The size is read again on each pass and the cues are reached by index, as a cue that runs
    // may add to the list and move its elements.
    for (size_t i = 0; i < cues.size(); ++i) {
        if (cues[i].m_Played || !isDue(cues[i])) continue;
        // Marked before it runs, so that a nested pass over the same list, as when the cue ends
        // the play, does not run it twice.
        cues[i].m_Played = true;
        // A copy, as a listener may add an event.
        const auto cue = cues[i];
        cue.Run();
    }
}

void UIBaseAnimationHandler::PlayAnimation(bool playTree) {
    m_Restarting = true;
    // The old play's guaranteed cues and end event run here, before any of the state below is
    // reset for the new one.
    KillAnimation();
    m_Restarting = false;
    // Set before `InitializeAnimation`, so that an initialisation which finds nothing to play can
    // end the play; no start cue is then due.
    SetPlaying(true);
    m_PlayingTree = playTree;
    m_FrameDelayStart = m_StartFrameDelay != 0;
    m_DelayStart = m_StartDelay > EPSILON;
    m_Advanced = false;
    m_DelayedFrames = 0;
    m_Timer = 0;
    m_HasCues = !m_AnimationTree.empty() || !m_AnimationEvents.empty();
    for (Cue& cue : m_AnimationTree) cue.m_Played = false;
    for (Cue& cue : m_AnimationEvents) cue.m_Played = false;

    // The delay flags are already set, as `StartsAtOnce` reads them.
    InitializeAnimation();
    const auto atStart = [this](const Cue& cue) { return IsDueAtStart(cue); };
    // A frame delay holds back the content and the tree, which `Advance` starts later. Events at
    // time 0 do not wait for it.
    if (!m_FrameDelayStart) {
        if (m_Playing && !m_DelayStart) BeginOwnAnimation();
        RunCues(m_AnimationTree, atStart);
    }
    RunCues(m_AnimationEvents, atStart);
}

bool UIBaseAnimationHandler::StandsAtQuietStart() const {
    return m_Playing && !m_Advanced && m_Timer == 0 && m_AnimationTree.empty() && m_AnimationEvents.empty() &&
           m_PlayingListeners.empty() && m_OnAnimationStartEvent.IsEmpty() && m_OnAnimationEndEvent.IsEmpty();
}

void UIBaseAnimationHandler::EndAnimation(bool interrupted) {
    // Cleared first, so that a guaranteed event which ends this handler does not end it twice.
    if (!m_Playing) return;
    SetPlaying(false);
    // Once a cue starts the next play, the cues left in the lists belong to that play and are no
    // longer owed by this one.
    const auto isOwed = [this](const Cue& cue) { return cue.m_Guaranteed && !m_Playing; };
    m_PlayingTree = m_DelayStart = false;
    m_Advanced = false;
    m_DelayedFrames = 0;
    m_Timer = 0;
    RunCues(m_AnimationTree, isOwed);
    RunCues(m_AnimationEvents, isOwed);
    m_OnAnimationEndEvent();
    // A listener may have started the next play, which must keep what it has set up.
    if (!m_Playing) OnAnimationEnd(interrupted);
}

bool UIBaseAnimationHandler::IsTreePlaying() {
    return std::ranges::any_of(FlattenAnimationTree(),
                               [](const auto& handler) { return handler && handler->IsPlaying(); });
}

const std::vector<Weak<UIBaseAnimationHandler>>& UIBaseAnimationHandler::FlattenAnimationTree() {
    // The list holds at least this handler once built, so empty means not yet worked out. Children
    // added to a tree later do not show in it.
    if (!m_FlattenedTree.empty()) return m_FlattenedTree;
    m_FlattenedTree.emplace_back(this);
    // The list serves as its own queue: children are appended while it is walked. The check for
    // duplicates makes the walk end on a cycle: a root whose child names the root again gives just
    // those two.
    for (size_t i = 0; i < m_FlattenedTree.size(); ++i) {
        for (const AnimationTreeNode& node : m_FlattenedTree[i]->m_AnimationTree) {
            if (node.m_Handler && !ContainsItem(m_FlattenedTree, node.m_Handler))
                m_FlattenedTree.emplace_back(node.m_Handler);
        }
    }
    return m_FlattenedTree;
}

float UIBaseAnimationHandler::GetTotalDuration() const {
    // A start delay of 0.5 with a duration of -1 and content of 2 gives 2.5. The frame delay is
    // not counted, as the timer stands still during it.
    return m_StartDelay + (Approximately(m_Duration, DIFFER_DURATION) ? GetContentDuration() : m_Duration);
}

float UIBaseAnimationHandler::GetTiming(float timing, bool afterStartDelay) const {
    // With a start delay of 0.5, a timing of 1 falls at 1.5 if it counts from after the delay and
    // at 1 if not; -1 is the end of the play either way.
    if (Approximately(timing, DIFFER_DURATION)) return GetTotalDuration();
    return afterStartDelay ? m_StartDelay + timing : timing;
}

void UIBaseAnimationHandler::SetStartDelay(float seconds) {
    // A running play measures its timer against the old delay, so it is ended before the delay
    // changes.
    KillAnimation();
    m_StartDelay = seconds;
}

void UIBaseAnimationHandler::AddAnimationEvent(bool afterStartDelay, float timing, const Delegate<void()>& action) {
    for (AnimationEvent& event : m_AnimationEvents) {
        if (!Approximately(event.m_Timing, timing)) continue;
        // The action takes on the delay flag and guarantee of the event it joins. If that event
        // has already run in this play, the action first runs in the next.
        event.m_Event += action;
        return;
    }
    // Guaranteed, so the action runs at the end even if the play is interrupted before its time.
    m_AnimationEvents.push_back({{.m_Guaranteed = true, .m_AfterStartDelay = afterStartDelay, .m_Timing = timing}});
    m_AnimationEvents.back().m_Event += action;
    m_HasCues = true;
    OnValidate();
}

void UIBaseAnimationHandler::ForceAllEvents() {
    // Works outside a play too. Events that have run are skipped, and those run here are marked,
    // so the play does not repeat them.
    RunCues(m_AnimationEvents, [](const Cue&) { return true; });
}

void UIBaseAnimationHandler::DestroyMyself() {
    Destroy(GetSceneObject());
}

void UIBaseAnimationHandler::OnValidate() {
    if (m_HandlerName.empty()) m_HandlerName = GetContentName();
    // For example, -3 becomes -1 and -0.2 becomes 0.
    m_Duration = ValidateTimeValue(m_Duration);
    for (Cue& event : m_AnimationEvents) event.m_Timing = ValidateTimeValue(event.m_Timing);
    for (AnimationTreeNode& node : m_AnimationTree) {
        node.m_Timing = ValidateTimeValue(node.m_Timing);
        node.m_Name = node.m_Handler ? node.m_Handler->m_HandlerName : "Null";
    }
    // Only the tree is sorted; events keep the order in which they were added. Nodes that compare
    // equal keep their order too.
    std::ranges::stable_sort(m_AnimationTree, [](const Cue& a, const Cue& b) { return a.CompareTo(b) < 0; });
    m_HasCues = !m_AnimationTree.empty() || !m_AnimationEvents.empty();
    OnContentValidation();
}

void UIBaseAnimationHandler::Awake() {
    OnValidate();
    // Until it plays, it has nothing to do in a frame.
    if (!m_Playing) SetUpdating(false);
}

void UIBaseAnimationHandler::OnEnable() {
    // A play begun before the handler was enabled goes on rather than starting over.
    if (m_Trigger == Trigger::OnEnable && !m_Playing) PlayAnimation(true);
}

void UIBaseAnimationHandler::OnDisable() {
    KillAnimation();
}

void UIBaseAnimationHandler::OnDestroy() {
    // Makes the listeners hear a stop even if `m_Playing` is still set. No cue or end event runs
    // from here.
    m_Gone = true;
    RefreshListeners();
}

bool UIBaseAnimationHandler::AddPlayingListener(const Ref<IHandlerPlayingListener>& listener) {
    if (!ContainsItem(m_PlayingListeners, listener)) m_PlayingListeners.emplace_back(listener);
    // What the listeners were last told, not `m_Playing`, so that a listener's count agrees with
    // the next change it hears.
    return m_ToldPlaying;
}

void UIBaseAnimationHandler::RemovePlayingListener(const Ref<IHandlerPlayingListener>& listener) {
    std::erase(m_PlayingListeners, Weak<IHandlerPlayingListener>(listener));
}

void UIBaseAnimationHandler::SetPlaying(bool playing) {
    m_Playing = playing;
    // It leaves the update pass in its own update, so that one which is ended and played again at once keeps its
    // place. One that comes back joins last: each handler keeps its own clock, so the order shows nowhere.
    if (playing) SetUpdating(true);
    RefreshListeners();
}

void UIBaseAnimationHandler::RefreshListeners() {
    const bool playing = m_Playing && !m_Gone;
    // Recorded before anyone is told, so that a nested call compares with the new state. Only a
    // change is passed on.
    if (std::exchange(m_ToldPlaying, playing) == playing) return;
    // By index: a listener may start or stop another handler, never add itself to this one.
    for (size_t i = 0; i < m_PlayingListeners.size(); ++i) {
        if (const Ref<IHandlerPlayingListener> listener = m_PlayingListeners[i].Lock(); listener)
            listener->OnHandlerPlayingChanged(playing);
    }
}

float UIBaseAnimationHandler::TimeStep() const {
    if (m_UseUnScaledTime) return engine::Time::UnscaledDeltaTime();
    // The cap keeps one long frame from jumping the play far ahead; unscaled time has no such cap.
    return std::min(Core::TimeScaleManager::GetRealDeltaTime(), Core::Util::SPF30);
}

void UIBaseAnimationHandler::Update() {
    Advance();
    if (!m_Playing) SetUpdating(false);
}

void UIBaseAnimationHandler::Advance() {
    if (!m_Playing) return;
    m_Advanced = true;
    if (m_FrameDelayStart) {
        // With a delay of 2, the first two updates only count; the third starts the tree and moves
        // the timer as well.
        if (m_DelayedFrames < m_StartFrameDelay) {
            ++m_DelayedFrames;
            return;
        }
        m_FrameDelayStart = false;
        RunCues(m_AnimationTree, [this](const Cue& cue) { return IsDueAtStart(cue); });
        if (m_Playing && !m_DelayStart) BeginOwnAnimation();
    }

    const float step = TimeStep();
    m_Timer += step;
    // Outside a play of the tree no cue is due, and a handler without cues reads neither list. A cue may end the
    // play, after which none is due.
    if (m_HasCues && m_PlayingTree) {
        const auto isDue = [this](const Cue& cue) {
            // Ending the play clears `m_PlayingTree`, which stops the cues after the one that
            // ended it.
            return m_PlayingTree && GetTiming(cue.m_Timing, cue.m_AfterStartDelay) < m_Timer + EPSILON;
        };
        RunCues(m_AnimationTree, isDue);
        RunCues(m_AnimationEvents, isDue);
    } else {
        // Nothing has run since the step was taken, so the animation's own update may use it as it is.
        m_KeptStep = step;
        m_StepKept = true;
    }

    if (m_DelayStart) {
        // The start event below may change the clocks, so the step is not to be reused after it.
        m_StepKept = false;
        // Cues have already had their turn, so they can fire during the delay. The content starts
        // in the first frame that passes it, and gets its first update in that same frame.
        if (m_Timer <= m_StartDelay) return;
        m_DelayStart = false;
        BeginOwnAnimation();
    }
    if (m_Playing) OnAnimationUpdate();
    m_StepKept = false;
    // Checked after the update, so the content sees the frame that passes the end. If the update
    // ended the play, this does nothing.
    if (m_Timer > GetTotalDuration()) EndAnimation(false);
}

void UIBaseAnimationHandler::BeginOwnAnimation() {
    m_OnAnimationStartEvent();
    // The start event may have ended the play, whose content must then not start.
    if (m_Playing) StartAnimation();
}

bool UIBaseAnimationHandler::IsDueAtStart(const Cue& cue) const {
    // A cue at time 0 that counts from after a pending start delay is left for `Advance`.
    return m_Playing && !(cue.m_AfterStartDelay && m_DelayStart) && Approximately(cue.m_Timing, 0);
}

} // namespace UI
