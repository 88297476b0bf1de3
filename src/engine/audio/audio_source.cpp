#include "engine/audio/audio_source.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/base/containers.h"
#include "engine/reflect/register.h"
#include "engine/scene/frame_loop.h"

QUOR_REGISTER(engine::AudioSource) {
    QUOR_FIELDS(m_Clip, m_Output, m_Volume, m_Priority, m_Loop, m_PlayOnEnable);
    QUOR_METHOD(Play);
    QUOR_METHOD(Stop);
}

namespace engine {

namespace {

int64_t Now() {
    return AudioOutput::Shared().Now();
}

} // namespace

void RefreshSoundingGains() {
    static uint64_t s_Stamp = 0;
    if (std::exchange(s_Stamp, AudioMixer::ChangeStamp()) == s_Stamp) return;
    // A source with several voices comes once for each; what it does is the same the second time. Ending what is over
    // only marks channels, so the owners stay valid while they are walked; the list keeps its room from change to
    // change.
    static std::vector<AudioSource*> s_Walked;
    AudioOutput::Shared().Owners(s_Walked);
    for (AudioSource* source : s_Walked) {
        source->EndWhere([](const AudioSource::Playback& playback) { return playback.IsOver(); });
        source->RefreshGains();
    }
    s_Walked.clear();
}

QUOR_FRAME_HOOK(Poll, RefreshSoundingGains);

int64_t AudioSource::Playback::Elapsed() const {
    return std::max<int64_t>((State.Paused ? PausedAt : Now()) - State.Start, 0);
}

bool AudioSource::Playback::IsOver() const {
    return (!State.Loop && Elapsed() >= State.Length) || !AudioOutput::Shared().Has(Id);
}

AudioSource::~AudioSource() {
    // Disabling stops every voice, so this finds none unless the source was torn down some other way.
    for (const Playback& playback : m_Playbacks) AudioOutput::Shared().Remove(playback.Id);
    // Before the room that the first may lie in goes.
    m_Playbacks.clear();
}

void AudioSource::SetClip(const Ref<AudioClip>& clip) {
    if (std::exchange(m_Clip, clip) != clip) StopClip();
}

void AudioSource::SetOutput(const Ref<AudioMixerGroup>& group) {
    m_Output = group;
    RefreshGains();
}

void AudioSource::SetVolume(float volume) {
    m_Volume = volume > 0 ? std::min(volume, 1.0f) : 0;
    RefreshGains();
}

void AudioSource::SetLoop(bool loop) {
    m_Loop = loop;
    for (Playback& playback : m_Playbacks) {
        if (playback.IsOneShot || playback.IsOver()) continue;
        // Counting from the present lap lets a loop that is switched off play that lap out.
        playback.State.Start += playback.Elapsed() / playback.State.Length * playback.State.Length;
        playback.State.Loop = loop;
        playback.Publish();
    }
}

void AudioSource::SetPriority(int priority) {
    m_Priority = std::clamp(priority, 0, 256);
    for (Playback& playback : m_Playbacks) {
        if (std::exchange(playback.State.Priority, m_Priority) != m_Priority) playback.Publish();
    }
}

void AudioSource::Play() {
    PlayDelayed(0);
}

void AudioSource::PlayDelayed(double seconds) {
    PlayScheduled(AudioOutput::Time() + seconds);
}

void AudioSource::PlayScheduled(double time) {
    StopClip();
    if (m_Clip) Begin(*m_Clip, {.State{.Start = SecondsToFrames(time), .Loop = m_Loop}});
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& clip, float volumeScale) {
    if (clip) Begin(*clip, {.VolumeScale = volumeScale, .IsOneShot = true});
}

void AudioSource::Stop() {
    // A shot's sound is stopped at the end of every flight: the playbacks go without the test of each.
    for (const Playback& playback : m_Playbacks) AudioOutput::Shared().Remove(playback.Id);
    m_Playbacks.clear();
}

void AudioSource::Pause() {
    for (Playback& playback : m_Playbacks) {
        if (std::exchange(playback.State.Paused, true)) continue;
        playback.PausedAt = Now();
        playback.Publish();
    }
}

void AudioSource::UnPause() {
    for (Playback& playback : m_Playbacks) {
        if (!std::exchange(playback.State.Paused, false)) continue;
        playback.State.Start += Now() - playback.PausedAt;
        playback.Publish();
    }
}

bool AudioSource::IsPlaying() const {
    return std::ranges::any_of(m_Playbacks,
                               [](const Playback& playback) { return !playback.State.Paused && !playback.IsOver(); });
}

double AudioSource::PlaybackTime() const {
    const auto playback = std::ranges::find(m_Playbacks, false, &Playback::IsOneShot);
    if (playback == m_Playbacks.end() || playback->IsOver()) return 0;
    return FramesToSeconds(playback->Elapsed() % playback->State.Length);
}

void AudioSource::OnEnable() {
    if (m_PlayOnEnable) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Begin(AudioClip& clip, Playback playback) {
    if (!IsActiveAndEnabled()) return;
    AudioOutput& output = AudioOutput::Shared();
    if (output.IsDriven()) playback.State.Samples = clip.Samples();
    playback.State.Length = clip.FrameCount();
    if (playback.State.Length == 0) return;
    playback.State.Gain = Gain() * playback.VolumeScale;
    playback.State.Priority = m_Priority;
    // What has ended is let go of here, so that a source that plays one-shot after one-shot keeps a short list.
    EndWhere([](const Playback& over) { return over.IsOver(); });
    playback.Id = output.Add(playback.State, this);
    m_Playbacks.push_back(std::move(playback));
}

void AudioSource::StopClip() {
    EndWhere([](const Playback& playback) { return !playback.IsOneShot; });
}

void AudioSource::EndWhere(bool (*ends)(const Playback&)) {
    // A shot's sound asks this twice a flight with nothing playing.
    if (m_Playbacks.empty()) return;
    for (const Playback& playback : m_Playbacks) {
        if (ends(playback)) AudioOutput::Shared().Remove(playback.Id);
    }
    std::erase_if(m_Playbacks, ends);
}

float AudioSource::Gain() const {
    return m_Volume * (m_Output ? m_Output->Gain() : 1);
}

void AudioSource::RefreshGains() {
    for (Playback& playback : m_Playbacks) {
        const float gain = Gain() * playback.VolumeScale;
        if (std::exchange(playback.State.Gain, gain) != gain) playback.Publish();
    }
}

} // namespace engine
