/*
 * Runs one timed step of an animator state as a small state machine driven from outside: Init
 * once, then StateEnter, StateUpdate each frame and StateExit. A timer scaled by the state's speed
 * is held against the shared timing window to decide which virtual hook is called. A track without
 * a timing, or one that finds itself invalid, ignores all these calls.
 */
#include "fx/animation/animator_track.h"

#include "core/util/util.h"
#include "engine/reflect/cloner.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"

namespace SM {
namespace {

bool IsZero(float time) {
    return std::abs(time) < Core::Util::EPSILON;
}

} // namespace

Ref<AnimatorTrack::Timing> AnimatorTrack::Timing::ShallowCopy() const {
    return Cast<Timing>(engine::Cloner().Clone(*this));
}

Ref<AnimatorTrack> AnimatorTrack::ShallowClone() const {
    return Cast<AnimatorTrack>(engine::Cloner().Clone(*this));
}

void AnimatorTrack::Init(const Ref<Timing>& timing, engine::Animator& animator,
                         const engine::AnimatorStateInfo& stateInfo, int layerIndex, int count) {
    m_Timing = timing;
    m_Animator = &animator;
    m_StateSpeed = stateInfo.Speed;
    // A root set in the data wins; the animator's own transform is only the fallback.
    if (!m_Root) m_Root = animator.GetTransform();
    m_NameHash = stateInfo.ShortNameHash;
    m_Count = count;
    OnInit();
    // Asked after OnInit, so an override can judge what OnInit found. The answer is kept until the
    // next Init.
    m_Valid = IsValid();
}

void AnimatorTrack::StateEnter() {
    if (!Ready()) return;
    m_Started = m_Ended = false;
    m_Timer = 0;
    if (IsZero(m_Timing->m_StartTime)) {
        m_Started = true;
        OnStart();
    }
}

void AnimatorTrack::StateUpdate(float speed) {
    if (!Ready()) return;
    m_Timer += m_StateSpeed * speed * engine::Time::DeltaTime();
    // A negative start time never starts here: it waits for StateExit, which starts the track on
    // leaving.
    if (!m_Started && m_Timing->m_StartTime > 0 && m_Timer > m_Timing->m_StartTime) {
        m_Started = true;
        OnStart();
    }
    if (!HasEndEvent() || !m_Started || m_Ended) return;
    if (m_Timing->m_EndTime > 0 && m_Timer > m_Timing->m_EndTime) {
        m_Ended = true;
        OnEnd();
    } else {
        // Hooks get the time since the start: with a start of 0.5 and a timer of 0.6, about 0.1.
        // Without a positive end time this goes on until StateExit.
        OnUpdate(m_Timer - m_Timing->m_StartTime);
    }
}

void AnimatorTrack::StateExit() {
    if (!Ready()) return;
    if (!m_Started) {
        // Left before its start: a start in the future is cancelled, one in the past is made up for now.
        if (m_Timing->m_StartTime > 0) {
            OnCancelled();
        } else {
            m_Started = true;
            OnStart();
        }
    }
    if (HasEndEvent() && m_Started && !m_Ended) {
        if (m_Timing->m_EndTime > 0) {
            OnInterrupted();
        } else {
            m_Ended = true;
            OnEnd();
        }
    }
    OnStateExit();
}

float AnimatorTrack::GetDuration() const {
    if (!m_Timing || !HasEndEvent()) return 0;
    // The default end time of -1/30 lands here, as does zero.
    if (m_Timing->m_EndTime < Core::Util::EPSILON) return -1;
    return m_Timing->m_EndTime - m_Timing->m_StartTime;
}

} // namespace SM

QUOR_REGISTER(SM::AnimatorTrack::Timing) {
    QUOR_FIELDS(m_StartTime, m_EndTime, m_ID);
}

QUOR_REGISTER(SM::AnimatorTrack) {
    QUOR_FIELDS(m_TimingID, m_Root);
}
