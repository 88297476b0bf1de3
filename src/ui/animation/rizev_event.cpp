/*
 * Calls its listeners at most once for each arming. Arming resets the timer and `m_Invoked`; after
 * that the start, an update or a stop may fire the event, and whichever comes first sets the flag
 * that holds off the others.
 */
#include "ui/animation/rizev_event.h"

#include "core/util/util.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(RizevEvent) {
    QUOR_FIELDS(m_NoInvokeOnStop, m_StartTime, m_Event);
}

RizevEvent::RizevEvent(const Delegate<void()>& action, float startTime)
    : m_StartTime(startTime), m_RegisteredAction(action) {
    m_Event += action;
}

bool RizevEvent::IsFor(const Delegate<void()>& action, float startTime) const {
    return !m_Unregistered && m_RegisteredAction && m_RegisteredAction == action &&
           Core::Util::Approximately(m_StartTime, startTime);
}

void RizevEvent::UnregisterAction(const Delegate<void()>& action) {
    m_Event -= action;
    m_Unregistered |= m_RegisteredAction == action;
}

void RizevEvent::Play(const Ref<IRizevContext>&, float offsetStartTime) {
    Arm(offsetStartTime);
    // The sign is tested first, as an end event at -1 with an offset of 1 would otherwise add up
    // to 0 and fire at the start.
    if (m_StartTime >= 0 && Core::Util::Approximately(m_StartTime + offsetStartTime, 0)) Fire();
}

void RizevEvent::UpdatePlaying(float deltaTime) {
    if (m_Invoked || m_StartTime <= 0) return;
    m_Timer += deltaTime;
    // A time of 0.5 with an offset of 0.2 fires at the first update that takes the timer past 0.7.
    if (m_Timer > m_StartTime + m_OffsetStartTime) Fire();
}

void RizevEvent::Stop() {
    if (TryClaimAtStop()) Invoke();
}

void RizevEvent::Arm(float offsetStartTime) {
    m_OffsetStartTime = offsetStartTime;
    m_Timer = 0;
    m_Invoked = false;
}

bool RizevEvent::TryClaimAtStop() {
    return !m_NoInvokeOnStop && !std::exchange(m_Invoked, true);
}

void RizevEvent::Invoke() {
    m_Event();
}

void RizevEvent::Fire() {
    // Set before the call, so that a listener which stops the controller does not get the event
    // claimed a second time.
    m_Invoked = true;
    Invoke();
}
