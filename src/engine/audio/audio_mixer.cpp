#include "engine/audio/audio_mixer.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(engine::AudioMixer) {
    QUOR_FIELDS(m_Exposed);
}

QUOR_REGISTER(engine::AudioMixerGroup) {
    QUOR_FIELDS(m_Mixer, m_Follows, m_Decibels);
}

namespace engine {

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    float* exposed = FindValue(m_Exposed, name);
    if (exposed) *exposed = decibels;
    return exposed != nullptr;
}

bool AudioMixer::TryGetFloat(std::string_view name, float& decibels) const {
    const float* exposed = FindValue(m_Exposed, name);
    if (exposed) decibels = *exposed;
    return exposed != nullptr;
}

float AudioMixerGroup::Gain() const {
    float exposed = 0;
    if (m_Mixer) m_Mixer->TryGetFloat(m_Follows, exposed);
    return std::min(exposed, m_Decibels) > AudioMixer::SilentDecibels ? std::pow(10.0f, (exposed + m_Decibels) / 20)
                                                                      : 0;
}

} // namespace engine
