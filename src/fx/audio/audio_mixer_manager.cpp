#include "fx/audio/audio_mixer_manager.h"

#include "engine/audio/audio_mixer.h"
#include "engine/reflect/register.h"

QUOR_ENUM(AudioMixerGroupEnum, SFXGroup, UIGroup, MusicGroup, CinematicGroup, VoiceVessaGroup, VoiceMobsGroup);

QUOR_REGISTER(AudioMixerManager) {
    QUOR_FIELDS(m_AudioMixer, m_SFXGroup, m_MusicGroup, m_UIGroup, m_CinematicGroup, m_VoiceVessaGroup,
                m_VoiceMobsGroup);
}

const AudioMixerManager::Group& AudioMixerManager::GetAudioMixerGroup(AudioMixerGroupEnum group) const {
    switch (group) {
        case AudioMixerGroupEnum::UIGroup: return m_UIGroup;
        case AudioMixerGroupEnum::MusicGroup: return m_MusicGroup;
        case AudioMixerGroupEnum::CinematicGroup: return m_CinematicGroup;
        case AudioMixerGroupEnum::VoiceVessaGroup: return m_VoiceVessaGroup;
        case AudioMixerGroupEnum::VoiceMobsGroup: return m_VoiceMobsGroup;
        default: return m_SFXGroup;
    }
}

void AudioMixerManager::Awake() {
    s_Instance = this;
    engine::KeepAcrossScenes(GetSceneObject());
}
