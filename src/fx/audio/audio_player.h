#pragma once

#include <string>
#include <vector>

#include "fx/audio/audio_clip_source.h"

namespace engine {
class AudioSource;
}

/// Plays a clip source on audio sources that it makes under a root and uses again. Plays overlap, unless they loop.
/// It plays nothing while there is no `AudioMixerManager`.
class AudioPlayer : public virtual Object {
public:
    AudioPlayer(std::string name, Ref<engine::Transform> root, Ref<IAudioClipSource> audioClipSource, float volume,
                bool loop);
    AudioPlayer(std::string name, Ref<engine::Transform> root, const Ref<engine::AudioClip>& clip, float volume,
                bool loop);

    void Play();
    /// Silences the latest play.
    void Stop();

private:
    Ref<engine::AudioSource> TakeSource();

    std::string m_Name;
    Ref<engine::Transform> m_Root;
    Ref<IAudioClipSource> m_SoundSource;
    float m_Volume;
    bool m_Loop;
    std::vector<Ref<engine::AudioSource>> m_Sources;
    Ref<engine::AudioSource> m_Source;
};
