#pragma once

#include <string>

#include "engine/base/containers.h"
#include "engine/scene/asset.h"

namespace engine {

/// Named volumes in decibels, which the game sets and mixer groups follow.
class AudioMixer : public Asset {
    QUOR_TYPE(AudioMixer);

public:
    /// At or below this nothing is heard.
    static constexpr float SilentDecibels = -80;

    /// Both are false, and change nothing, for a name that the mixer does not expose.
    bool SetFloat(std::string_view name, float decibels);
    bool TryGetFloat(std::string_view name, float& decibels) const;

private:
    OrderedMap<std::string, float> m_Exposed;
};

/// An output for audio sources, with a volume of its own on top of one that a mixer exposes.
class AudioMixerGroup : public Asset {
    QUOR_TYPE(AudioMixerGroup);

public:
    /// What samples are multiplied by.
    float Gain() const;

private:
    Ref<AudioMixer> m_Mixer;
    std::string m_Follows;
    float m_Decibels = 0;
};

} // namespace engine
