#pragma once

#include <vector>

#include "engine/scene/asset.h"
#include "fx/audio/audio_mixer_manager.h"

namespace engine {
class AudioClip;
}

/// Where a player gets its next clip.
class IAudioClipSource : public virtual Object {
public:
    virtual float Volume() const { return 1; }
    /// Empty while there is no `AudioMixerManager`.
    virtual Ref<engine::AudioMixerGroup> AudioMixerGroup() const = 0;
    /// May be empty.
    virtual Ref<engine::AudioClip> GetSound() = 0;
};

/// Always the same clip, as a sound effect.
class AudioClipSource : public IAudioClipSource {
public:
    explicit AudioClipSource(Ref<engine::AudioClip> clip) : m_Clip(std::move(clip)) {}

    Ref<engine::AudioMixerGroup> AudioMixerGroup() const override;
    Ref<engine::AudioClip> GetSound() override { return m_Clip; }

private:
    Ref<engine::AudioClip> m_Clip;
};

/// Hands its clips out in shuffled cycles, each once in a cycle.
class SoundList : public IAudioClipSource {
    QUOR_TYPE(SoundList);

public:
    bool HasSounds() const { return !m_SoundList.empty(); }
    Ref<engine::AudioMixerGroup> AudioMixerGroup() const override;
    Ref<engine::AudioClip> GetSound() override;

private:
    std::vector<Ref<engine::AudioClip>> m_SoundList;
    std::vector<Ref<engine::AudioClip>> m_RandomList;
    AudioMixerGroupEnum m_AudioMixerGroup = AudioMixerGroupEnum::SFXGroup;
};

/// A sound list as a shared asset, with a volume.
class SOSoundList : public engine::DataAsset, public IAudioClipSource {
    QUOR_TYPE(SOSoundList);

public:
    float Volume() const override { return m_Volume; }
    Ref<engine::AudioMixerGroup> AudioMixerGroup() const override;
    Ref<engine::AudioClip> GetSound() override { return m_SoundList->GetSound(); }

private:
    float m_Volume = 1;
    AudioMixerGroupEnum m_AudioMixerGroup = AudioMixerGroupEnum::SFXGroup;
    Ref<SoundList> m_SoundList = New<SoundList>();
};
