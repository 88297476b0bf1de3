/*
 * Plays clips on a pool of audio sources that grows only when no source is idle. `Play` asks the
 * clip source for a clip, takes an idle audio source or makes one, and remembers it as the one
 * that `Stop` will silence.
 */
#include "fx/audio/audio_player.h"

#include "core/logging/debug_util.h"
#include "engine/audio/audio_source.h"

AudioPlayer::AudioPlayer(std::string name, Ref<engine::Transform> root, Ref<IAudioClipSource> audioClipSource,
                         float volume, bool loop)
    : m_Name(std::move(name)),
      m_Root(std::move(root)),
      m_SoundSource(std::move(audioClipSource)),
      m_Volume(volume),
      m_Loop(loop) {
    // Checks the member, since the parameter has been moved from by now.
    Core::DebugUtil::ArgumentNullCheck(m_Root, "transform");
}

// The wrapper exists even for a null clip. `Play` then gets no sound from it and does nothing.
AudioPlayer::AudioPlayer(std::string name, Ref<engine::Transform> root, const Ref<engine::AudioClip>& clip,
                         float volume, bool loop)
    : AudioPlayer(std::move(name), std::move(root), New<AudioClipSource>(clip), volume, loop) {}

void AudioPlayer::Play() {
    // A loop does not end by itself, so the former one is silenced first. This happens even if no
    // new clip follows.
    if (m_Loop) Stop();
    if (!AudioMixerManager::Instance() || !m_Root) return;
    const Ref<engine::AudioClip> clip = m_SoundSource->GetSound();
    if (!clip) return;

    m_Source = TakeSource();
    m_Source->SetClip(clip);
    m_Source->GetTransform()->SetPosition(m_Root->Position());
    // A source that `Stop` disabled may be taken again, and must be enabled before it plays.
    m_Source->SetEnabled(true);
    m_Source->Play();
}

void AudioPlayer::Stop() {
    if (m_Source) m_Source->SetEnabled(false);
}

Ref<engine::AudioSource> AudioPlayer::TakeSource() {
    for (const auto& source : m_Sources) {
        // Entries can go null when their objects are destroyed; those are passed over.
        if (source && !source->IsPlaying()) return source;
    }
    const auto holder = engine::SceneObject::Create(m_Name);
    holder->GetTransform()->SetParent(m_Root);
    const auto source = holder->AddComponent<engine::AudioSource>();
    // Output, volume and loop are set only here, so a reused source keeps them. The two volumes
    // multiply: 0.5 for the player and 0.8 for the list give 0.4.
    source->SetOutput(m_SoundSource->AudioMixerGroup());
    source->SetVolume(m_Volume * m_SoundSource->Volume());
    source->SetLoop(m_Loop);
    return m_Sources.emplace_back(source);
}
