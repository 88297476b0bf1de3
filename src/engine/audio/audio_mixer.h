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

    /// Rises with every change of any mixer's exposed values and with every group loaded, so that groups and the
    /// sources that play through them can keep their gains between changes.
    static uint64_t ChangeStamp();
    void OnLoaded() override;

private:
    OrderedMap<std::string, float> m_Exposed;
};

/// An output for audio sources, with a volume of its own on top of one that a mixer exposes.
class AudioMixerGroup : public Asset {
    QUOR_TYPE(AudioMixerGroup);

public:
    /// What samples are multiplied by. Every playing source asks in each frame, so it is kept until a mixer changes.
    float Gain() const;
    void OnLoaded() override;

private:
    Ref<AudioMixer> m_Mixer;
    std::string m_Follows;
    float m_Decibels = 0;
    /// The gain, and what it was worked out from.
    mutable float m_Gain = 0;
    mutable float m_GainDecibels = 0;
    mutable const AudioMixer* m_GainMixer = nullptr;
    mutable uint64_t m_GainStamp = 0;
};

} // namespace engine
