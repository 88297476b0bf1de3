/*
 * Takes a step through its delay and its run, and turns time into progress for tweens. The base
 * calls `OnPreStart` when played, `OnPreUpdate` during the delay, `OnStart` once, and `OnUpdate`
 * until it returns false. The tween base builds on these hooks and reduces them to `OnStartTween`
 * and `OnUpdateTween`.
 */
#include "ui/animation/rizev_player.h"

#include "core/util/util.h"
#include "engine/scene/scene_object.h"
#include "ui/animation/dererev.h"

using Core::Util::EPSILON;

void RizevPlayerBase::Initialize(const Ref<DererevBase>& animation, const RizevTiming& timing,
                                 const Ref<engine::SceneObject>& sceneObject) {
    m_Animation = animation;
    m_Timing = timing;
    m_Target = sceneObject;
    OnInitialize();
}

void RizevPlayerBase::Play(const Ref<IRizevContext>& context, float offsetStartTime) {
    if (!m_Animation) return;
    Stop();
    if (!TryPlay(context)) return;

    m_Playing = true;
    m_Started = false;
    m_InternalTimer = m_Timer = 0;
    m_OffsetStartTime = offsetStartTime;
    OnPreStart();
    // A step without a start time of its own starts right here. The result of this first
    // `OnUpdate` is ignored, so even an instant step counts as playing until the next update.
    if (m_Timing.m_StartTime < EPSILON) {
        m_Started = true;
        OnStart();
        OnUpdate(0);
    } else {
        OnPreUpdate(0);
    }
}

void RizevPlayerBase::UpdatePlaying(float deltaTime) {
    if (!m_Playing) return;
    if (!m_Animation) {
        // Its bundle was unloaded: nothing is left to play, and nobody may wait for it.
        m_Playing = false;
        return;
    }
    m_InternalTimer += deltaTime;
    if (m_InternalTimer < StartTime()) {
        OnPreUpdate(deltaTime);
        return;
    }
    m_Timer = m_InternalTimer - StartTime();
    if (!std::exchange(m_Started, true)) OnStart();
    if (!OnUpdate(deltaTime)) {
        // Cleared before `OnStop`, so that a `Stop` called from there finds nothing to do.
        m_Playing = false;
        OnStop(false);
    }
}

void RizevPlayerBase::Stop() {
    // A step still in its delay ends without `OnStop`, as its `OnStart` never ran. The flag is
    // true for an interruption and false for a natural end.
    if (std::exchange(m_Playing, false) && m_Started && m_Animation) OnStop(true);
}

engine::SceneObject& RizevPlayerBase::Target() const {
    return *m_Target;
}

engine::Transform& RizevPlayerBase::GetTransform() const {
    return *m_Target->GetTransform();
}

DererevBase& RizevPlayerBase::Definition() const {
    return *m_Animation;
}

void RizevTweenPlayerBase::Complete() {
    OnUpdateTween(1, Tween().Duration());
}

// The tween starts either here or in `OnStart`, never in both; starting here lets it hold its
// first values during the delay.
void RizevTweenPlayerBase::OnPreStart() {
    if (Tween().UpdateBeforeStart()) OnStartTween();
}

void RizevTweenPlayerBase::OnPreUpdate(float) {
    if (Tween().UpdateBeforeStart()) OnUpdateTween(0, 0);
}

void RizevTweenPlayerBase::OnStart() {
    if (!Tween().UpdateBeforeStart()) OnStartTween();
}

bool RizevTweenPlayerBase::OnUpdate(float) {
    const float duration = Tween().Duration();
    const bool loop = Tween().Loop();
    const bool instant = duration <= EPSILON;
    // With a duration of 2, a looping tween at 5 seconds is at 1, a progress of 0.5. Without the
    // loop it is held at progress 1 and time 2.
    const float time = loop && !instant ? std::fmod(Timer(), duration) : Timer();
    // An instant tween skips the division by a duration near 0 and is complete at once.
    const float progress = instant ? 1 : engine::Clamp01(time / duration);
    OnUpdateTween(progress, std::min(time, duration));
    return loop || !Core::Util::Approximately(progress, 1);
}

const DererevTweenBase& RizevTweenPlayerBase::Tween() const {
    // The cast is unchecked, so a tween player must be initialised with a definition that derives
    // from `DererevTweenBase`.
    return static_cast<const DererevTweenBase&>(Definition());
}
