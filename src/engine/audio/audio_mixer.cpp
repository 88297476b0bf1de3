#include "engine/audio/audio_mixer.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(engine::AudioMixer) {
    QUOR_FIELDS(m_Exposed);
}

QUOR_REGISTER(engine::AudioMixerGroup) {
    QUOR_FIELDS(m_Mixer, m_Follows, m_Decibels);
}

namespace engine {

namespace {

/// Starts above the stamp of a group that has never worked out its gain.
uint64_t s_ChangeStamp = 1;

} // namespace

uint64_t AudioMixer::ChangeStamp() {
    return s_ChangeStamp;
}

void AudioMixer::OnLoaded() {
    ++s_ChangeStamp;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    float* exposed = FindValue(m_Exposed, name);
    if (!exposed) return false;
    *exposed = decibels;
    ++s_ChangeStamp;
    return true;
}

bool AudioMixer::TryGetFloat(std::string_view name, float& decibels) const {
    const float* exposed = FindValue(m_Exposed, name);
    if (exposed) decibels = *exposed;
    return exposed != nullptr;
}

void AudioMixerGroup::OnLoaded() {
    m_GainStamp = 0;
    // The sources that play through it take the gain of what was loaded.
    ++s_ChangeStamp;
}

float AudioMixerGroup::Gain() const {
    const uint64_t stamp = AudioMixer::ChangeStamp();
    if (m_GainStamp == stamp && m_GainMixer == m_Mixer.Get() && m_GainDecibels == m_Decibels) return m_Gain;
    float exposed = 0;
    if (m_Mixer) m_Mixer->TryGetFloat(m_Follows, exposed);
    m_Gain =
        std::min(exposed, m_Decibels) > AudioMixer::SilentDecibels ? std::pow(10.0f, (exposed + m_Decibels) / 20) : 0;
    m_GainStamp = stamp;
    m_GainMixer = m_Mixer.Get();
    m_GainDecibels = m_Decibels;
    return m_Gain;
}

} // namespace engine
