/*
 * Starts a time event with the track and ends it by the handle kept in between.
 */
#include "act/hosts/time_scale_track.h"

#include "engine/reflect/register.h"

using Core::TimeScaleManager;

void TimeScaleTrack::OnStart() {
    m_Handle = TimeScaleManager::StartTimeEvent(m_Amount, false);
}

void TimeScaleTrack::OnEnd() {
    // The handle is reset as it is used.
    TimeScaleManager::EndTimeEvent(std::exchange(m_Handle, TimeScaleManager::INVALID_HANDLE));
}

QUOR_REGISTER(TimeScaleTrack) {
    QUOR_FIELDS(m_Amount);
}
