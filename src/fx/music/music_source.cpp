/*
 * Plays music by scheduling clips on the audio clock instead of starting them from a frame, so
 * that one clip can follow another without waiting for an update. The sources are borrowed from
 * MusicBehaviour in Play and shared between kinds of music, which is why loop flags are set at the
 * start and changed again in some Stop methods. Sections also need regular calls to Update, which
 * keep clips queued ahead of the one that is heard.
 */
#include "fx/music/music_source.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "fx/music/music_behaviour.h"
#include "run/battle_message.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(MusicSource) {}

QUOR_REGISTER(MusicSourceMiniBoss) {
    QUOR_FIELDS(m_Intro, m_Loop);
}

QUOR_REGISTER(MusicSourceSections) {
    QUOR_FIELDS(m_Clips);
}

QUOR_REGISTER(MusicSourcePopup::MusicPopupType) {
    QUOR_FIELDS(m_MenuType, m_SourceName);
}

QUOR_REGISTER(MusicSourcePopup) {
    QUOR_FIELDS(m_Clip, m_Loop);
}

QUOR_REGISTER(MusicSourceOneShot) {
    QUOR_FIELDS(m_AudioClip);
}

double MusicSource::StartTime() {
    return engine::AudioOutput::Time() + 0.1;
}

void MusicSource::Schedule(engine::AudioSource& source, const Clip& clip, double time) {
    source.SetClip(clip);
    source.PlayScheduled(time);
}

// With the clock at 10 and an intro of length 4, the intro starts at 10.1 and the result is 14.1,
// where the loop follows. Without an intro the loop gets the start time itself.
double MusicSource::ScheduleIntro(const MusicBehaviour& behaviour, const Clip& intro, Source& source) {
    if (!intro) return StartTime();
    source = behaviour.AudioSource();
    // Popup music that played once leaves the source looping.
    source->SetLoop(false);
    Schedule(*source, intro, StartTime());
    return StartTime() + intro->Length();
}

void MusicSource::SetPaused(bool paused, std::initializer_list<Source> sources) {
    for (const Source& source : sources) {
        if (source) paused ? source->Pause() : source->UnPause();
    }
}

void MusicSourceMiniBoss::Play(const MusicBehaviour& behaviour) {
    const double loopStart = ScheduleIntro(behaviour, m_Intro, m_AudioSource);
    if (!m_Loop) return;
    // A second source, because the loop is scheduled while the main one still holds the intro.
    m_AudioSourceLoop = behaviour.AudioSourceMid();
    m_AudioSourceLoop->SetLoop(true);
    m_AudioSourceLoop->SetVolume(1);
    Schedule(*m_AudioSourceLoop, m_Loop, loopStart);
}

void MusicSourceMiniBoss::Stop() {
    if (m_AudioSource) m_AudioSource->Stop();
    if (m_AudioSourceLoop) m_AudioSourceLoop->Stop();
}

void MusicSourceMiniBoss::OnRoomState(RoomStates roomState) {
    if (roomState == RoomStates::Complete) Pause();
}

void MusicSourceSections::Play(const MusicBehaviour& behaviour) {
    if (m_Sections.empty()) {
        std::vector sources{behaviour.AudioSourceHigh(), behaviour.AudioSourceMid(), behaviour.AudioSourceLow()};
        for (int i = 0; i < SectionCount; ++i) {
            sources[i]->SetLoop(false);
            sources[i]->SetClip(At(m_Clips, i));
        }
        // Assigned last, so HasSection stays false until all three sources have their clips.
        m_Sections = std::move(sources);
    }
    m_Paused = false;
    StartPlayQueue(1);
}

// Emptying m_Sections makes HasSection false, which stops Update from queueing more. The shared
// sources are handed back with looping on.
void MusicSourceSections::Stop() {
    for (const Source& source : std::exchange(m_Sections, {})) {
        if (!source) continue;
        source->SetLoop(true);
        source->Stop();
    }
}

void MusicSourceSections::Hold(bool paused) {
    // Update needs this flag: a paused section that reports that it is not playing would pass for
    // one that has ended, and the queue would move on.
    m_Paused = paused;
    for (const Source& source : m_Sections) SetPaused(paused, {source});
}

// Starting at 1 queues 2 and 3. When 2 has ended, 3 is playing, so 1 and 2 are queued behind it.
// This relies on a source that is scheduled but still waiting counting as playing.
void MusicSourceSections::Update() {
    if (m_Paused || !HasSection(m_CurrentMiddleSection) || Section(m_CurrentMiddleSection).IsPlaying()) return;
    UpdatePlayQueue(static_cast<LayerState>(After(m_CurrentMiddleSection)));
}

void MusicSourceSections::StartPlayQueue(int startSection) {
    if (!HasSection(startSection)) return;
    Section(startSection).PlayScheduled(StartTime());
    QueueAfter(startSection, StartTime());
}

void MusicSourceSections::UpdatePlayQueue(LayerState state) {
    const int section = static_cast<int>(state);
    // Works out when the section began: at clock 50 with 2 played, it began at 48. If its length
    // is 10, the next one is due at 58.
    if (HasSection(section)) QueueAfter(section, engine::AudioOutput::Time() - Section(section).PlaybackTime());
}

// Sections count from 1 and the vector from 0. Check HasSection first.
engine::AudioSource& MusicSourceSections::Section(int section) const {
    return *m_Sections[section - 1];
}

void MusicSourceSections::QueueAfter(int section, double sectionStart) {
    m_CurrentMiddleSection = After(section);
    const double middleStart = sectionStart + Section(section).Clip()->Length();
    engine::AudioSource& middle = Section(m_CurrentMiddleSection);
    middle.PlayScheduled(middleStart);
    Section(After(m_CurrentMiddleSection)).PlayScheduled(middleStart + middle.Clip()->Length());
}

bool MusicSourcePopup::MusicPopupType::CanPlay() const {
    return MenuType() && MenuManager::Exists() && MenuManager::Instance()->IsMenuOpen(*MenuType());
}

void MusicSourcePopup::Play(const MusicBehaviour& behaviour) {
    if (!m_AudioSource) {
        m_AudioSource = behaviour.AudioSource();
        m_AudioSource->SetLoop(m_Loop);
    }
    Schedule(*m_AudioSource, m_Clip, StartTime());
}

// Letting go of the source makes a second Stop harmless, and makes the next Play fetch it and set
// its loop flag again.
void MusicSourcePopup::Stop() {
    if (!m_AudioSource) return;
    m_AudioSource->SetLoop(!m_Loop);
    m_AudioSource->Stop();
    m_AudioSource = nullptr;
}

void MusicSourceOneShot::Refuse() {
    throw engine::NotSupportedException("A MusicSourceOneShot cannot be played as music");
}
