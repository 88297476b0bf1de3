#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class AudioMixer;
class AudioMixerGroup;
} // namespace engine

enum class AudioMixerGroupEnum { SFXGroup, UIGroup, MusicGroup, CinematicGroup, VoiceVessaGroup, VoiceMobsGroup };

/// Owns the mixer that all game sound runs through, for the life of the application.
class AudioMixerManager : public engine::Behaviour {
    QUOR_TYPE(AudioMixerManager);

public:
    using Group = Ref<engine::AudioMixerGroup>;

    static Ref<AudioMixerManager> Instance() { return s_Instance; }

    const Ref<engine::AudioMixer>& AudioMixer() const { return m_AudioMixer; }
    const Group& SFXGroup() const { return m_SFXGroup; }
    const Group& MusicGroup() const { return m_MusicGroup; }
    const Group& UIGroup() const { return m_UIGroup; }
    const Group& CinematicGroup() const { return m_CinematicGroup; }
    const Group& VoiceVessaGroup() const { return m_VoiceVessaGroup; }
    const Group& VoiceMobsGroup() const { return m_VoiceMobsGroup; }
    const Group& GetAudioMixerGroup(AudioMixerGroupEnum group) const;

    /// The switches are kept in the account's preferences, so these three need a login.
    void MuteSFX(bool mute);
    void MuteMusic(bool mute);
    void UpdateMuteStates();

    bool IsSFXMuted() const;
    bool IsMusicMuted() const;
    /// Of the louder of effects and music, in decibels.
    float GetVolume() const;

private:
    void Awake() override;

    static constinit inline Weak<AudioMixerManager> s_Instance;

    Ref<engine::AudioMixer> m_AudioMixer;
    Group m_SFXGroup;
    Group m_MusicGroup;
    Group m_UIGroup;
    Group m_CinematicGroup;
    Group m_VoiceVessaGroup;
    Group m_VoiceMobsGroup;
};
