/*
 * Switches effects and music on and off through two decibel parameters of the mixer, and remembers
 * each choice in the account's preferences. Muting writes to both places, while the queries read
 * the mixer alone. A saved choice is therefore not heard or reported until `UpdateMuteStates` has
 * carried it over.
 */
#include "fx/audio/audio_mixer_manager.h"

#include "account/prefs/account_prefs.h"
#include "core/util/util.h"
#include "engine/audio/audio_mixer.h"
#include "engine/reflect/register.h"

QUOR_ENUM(AudioMixerGroupEnum, SFXGroup, UIGroup, MusicGroup, CinematicGroup, VoiceVessaGroup, VoiceMobsGroup);

QUOR_REGISTER(AudioMixerManager) {
    QUOR_FIELDS(m_AudioMixer, m_SFXGroup, m_MusicGroup, m_UIGroup, m_CinematicGroup, m_VoiceVessaGroup,
                m_VoiceMobsGroup);
}

namespace {

/// A parameter of the mixer, and the preference that remembers whether it is muted.
struct MuteSwitch {
    // Views do not own their text. The two switches below are built from literals, which outlive
    // them.
    std::string_view Parameter;
    std::string_view Key;

    void Set(engine::AudioMixer& mixer, bool mute) const {
        // 0 decibels leaves the signal at its own level, so unmuting restores full volume and not
        // an earlier setting.
        mixer.SetFloat(Parameter, mute ? engine::AudioMixer::SilentDecibels : 0);
        AccountPrefs::SetBool(Key, mute);
    }
    float Volume(const engine::AudioMixer& mixer) const {
        // Starts at 0, so a lookup that writes nothing reads as not muted.
        float decibels = 0;
        mixer.TryGetFloat(Parameter, decibels);
        return decibels;
    }
    bool IsMuted(const engine::AudioMixer& mixer) const {
        // The level is a float that comes back from the mixer, hence the comparison with a
        // tolerance.
        return Core::Util::Approximately(Volume(mixer), engine::AudioMixer::SilentDecibels);
    }
};

constexpr MuteSwitch SFXSwitch{"SFXVolume", "SFXMuted"};
constexpr MuteSwitch MusicSwitch{"MusicVolume", "MusicMuted"};

} // namespace

void AudioMixerManager::MuteSFX(bool mute) {
    SFXSwitch.Set(*m_AudioMixer, mute);
}

void AudioMixerManager::MuteMusic(bool mute) {
    MusicSwitch.Set(*m_AudioMixer, mute);
}

void AudioMixerManager::UpdateMuteStates() {
    // Goes through the ordinary setter, which also writes the value just read back to the
    // preferences.
    MuteSFX(AccountPrefs::GetBool(SFXSwitch.Key));
    MuteMusic(AccountPrefs::GetBool(MusicSwitch.Key));
}

bool AudioMixerManager::IsSFXMuted() const {
    return SFXSwitch.IsMuted(*m_AudioMixer);
}

bool AudioMixerManager::IsMusicMuted() const {
    return MusicSwitch.IsMuted(*m_AudioMixer);
}

float AudioMixerManager::GetVolume() const {
    // Decibels grow with loudness, so the greater value is the louder. With music muted and
    // effects on, the result is 0.
    return std::max(SFXSwitch.Volume(*m_AudioMixer), MusicSwitch.Volume(*m_AudioMixer));
}

const AudioMixerManager::Group& AudioMixerManager::GetAudioMixerGroup(AudioMixerGroupEnum group) const {
    switch (group) {
        case AudioMixerGroupEnum::UIGroup: return m_UIGroup;
        case AudioMixerGroupEnum::MusicGroup: return m_MusicGroup;
        case AudioMixerGroupEnum::CinematicGroup: return m_CinematicGroup;
        case AudioMixerGroupEnum::VoiceVessaGroup: return m_VoiceVessaGroup;
        case AudioMixerGroupEnum::VoiceMobsGroup: return m_VoiceMobsGroup;
        // Takes `SFXGroup` itself and any value outside the enum.
        default: return m_SFXGroup;
    }
}

void AudioMixerManager::Awake() {
    // `Instance` is empty until this has run. Should a second manager awake, it takes the place of
    // the first.
    s_Instance = this;
    engine::KeepAcrossScenes(GetSceneObject());
}
