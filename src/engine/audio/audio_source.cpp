#include "engine/audio/audio_source.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/reflect/register.h"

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

int64_t AudioSource::Playback::Elapsed() const {
    return std::max<int64_t>((State.Paused ? PausedAt : Now()) - State.Start, 0);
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
    EndWhere([](const Playback&) { return true; });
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

void AudioSource::LateUpdate() {
    EndWhere([](const Playback& playback) { return playback.IsOver(); });
    // A silent source leaves the pass until it plays again, so that the sources of a battle's pooled effects cost the
    // late update nothing while they wait.
    if (m_Playbacks.empty()) return SetLateUpdating(false);
    RefreshGains();
}

void AudioSource::Begin(AudioClip& clip, Playback playback) {
    if (!IsActiveAndEnabled()) return;
    AudioOutput& output = AudioOutput::Shared();
    if (output.IsDriven()) playback.State.Samples = clip.Samples();
    playback.State.Length = clip.FrameCount();
    if (playback.State.Length == 0) return;
    playback.State.Gain = Gain() * playback.VolumeScale;
    playback.State.Priority = m_Priority;
    playback.Id = output.Add(playback.State);
    m_Playbacks.push_back(std::move(playback));
    SetLateUpdating(true);
}

void AudioSource::StopClip() {
    EndWhere([](const Playback& playback) { return !playback.IsOneShot; });
}

void AudioSource::EndWhere(bool (*ends)(const Playback&)) {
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
