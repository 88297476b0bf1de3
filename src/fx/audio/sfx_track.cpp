/*
 * Two tracks that play sound through an `AudioPlayer`, one for act trees and one for animator
 * states. Each builds its player when it is initialised and then drives it from the start, end and
 * interruption callbacks. The act track also counts its plays, to spread repeats over its
 * duration.
 */
#include "fx/audio/sfx_track.h"

#include "act/runtime/act_tree_rt.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"

QUOR_ENUM(SFXTrack::PlayType, Once, Loop, Repeat);

QUOR_REGISTER(SFXTrack::SFXRepeat) {
    QUOR_FIELDS(m_Total);
}

QUOR_REGISTER(SFXTrack) {
    QUOR_FIELDS(m_PlayType, m_SoundSingle, m_SoundList, m_SoundListLocal, m_Volume, m_Repeat);
}

Act::EndEventType SFXTrack::GetEndEventType() const {
    // A loop needs the end event to be stopped, and a repeat needs it for its closing play. A
    // single play has nothing to do at the end.
    switch (m_PlayType) {
        case PlayType::Loop: return EndEventType::EndTime;
        case PlayType::Repeat: return EndEventType::PositiveEndTime;
        default: return EndEventType::NoEndEvent;
    }
}

void SFXTrack::_EditorAddSubTimes(std::vector<float>& times) const {
    if (m_PlayType == PlayType::Repeat) AddRepeatSubTimes(GetFixedDuration(), m_Repeat.m_Total, times);
}

Ref<IAudioClipSource> SFXTrack::ClipSource() const {
    // A single clip comes before the shared list, and that before the local one.
    if (m_SoundSingle) return New<AudioClipSource>(m_SoundSingle);
    if (m_SoundList) return m_SoundList;
    return m_SoundListLocal;
}

bool SFXTrack::OnInitialize(const Ref<ActParams>& actParams) {
    // The base may refuse, and `m_Transform` is read only after it has agreed.
    if (!GOTrack::OnInitialize(actParams)) return false;
    m_Player = New<AudioPlayer>(std::string(m_Node->GetName()), m_Transform, ClipSource(), m_Volume,
                                m_PlayType == PlayType::Loop);
    return true;
}

void SFXTrack::OnStart() {
    // Counts the play at the start, and begins the count afresh when the track runs again.
    m_Repeat.m_Count = 1;
    m_Player->Play();
}

bool SFXTrack::OnUpdate(float time) {
    if (m_PlayType != PlayType::Repeat || m_Repeat.m_Count >= m_Repeat.m_Total) return true;
    // The next play is due at count / total of the duration. With a total of 4 over 2 seconds,
    // plays follow 0.5, 1 and 1.5; the count is then 4, and `OnEnd` adds the play at 2. Without
    // the casts the integer division would give 0. One update starts at most one play, so after a
    // long frame the rest follow in the next updates.
    if (time > static_cast<float>(m_Repeat.m_Count) / static_cast<float>(m_Repeat.m_Total) * GetFixedDuration()) {
        ++m_Repeat.m_Count;
        m_Player->Play();
    }
    return true;
}

void SFXTrack::OnEnd() {
    if (m_PlayType == PlayType::Repeat) m_Player->Play();
    if (m_PlayType == PlayType::Loop) m_Player->Stop();
}

void SFXTrack::OnInterrupted() {
    // An interrupted repeat gets no closing play, and sounds already started play out unless they
    // loop.
    if (m_PlayType == PlayType::Loop) m_Player->Stop();
}

namespace SM {

bool SFXTrack::IsValid() const {
    return AnimatorTrack::IsValid() && (m_SoundList || m_SoundSingle);
}

void SFXTrack::OnInit() {
    // The list wins when both are set. With neither there is no player, which the callbacks below
    // allow for.
    if (m_SoundList)
        m_Player = New<AudioPlayer>(m_SoundList->Name(), Root(), Ref<IAudioClipSource>(m_SoundList), m_Volume, m_Loop);
    else if (m_SoundSingle)
        m_Player = New<AudioPlayer>(m_SoundSingle->Name(), Root(), m_SoundSingle, m_Volume, m_Loop);
}

void SFXTrack::OnStart() {
    if (m_Player) m_Player->Play();
}

void SFXTrack::OnEnd() {
    if (m_Player) m_Player->Stop();
}

void SFXTrack::OnInterrupted() {
    // Unlike the act track, this silences a sound that plays once as well.
    if (m_Player) m_Player->Stop();
}

} // namespace SM

QUOR_REGISTER(SM::SFXTrack) {
    QUOR_FIELDS(m_SoundSingle, m_SoundList, m_Volume, m_Loop);
}
