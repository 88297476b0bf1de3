#pragma once

#include <memory>
#include <string>

#include "engine/audio/score.h"
#include "engine/scene/asset.h"

namespace engine {

/// A sound, from a WAV file or a score. Its samples are made when they are first needed. A broken file logs once and
/// is an empty sound.
class AudioClip : public Asset {
    QUOR_TYPE(AudioClip);

public:
    AudioClip() = default;
    explicit AudioClip(Sound samples) : m_Samples(std::make_shared<Sound>(std::move(samples))) {}

    /// Takes the bytes of a WAV file.
    void SetEncoded(std::string bytes);

    int64_t FrameCount();
    /// In seconds, and exact, so that clips can be scheduled end to end.
    double Length() { return FramesToSeconds(FrameCount()); }
    const std::shared_ptr<const Sound>& Samples();

    void OnLoaded() override { m_ScoreFrames = -1; }

private:
    void CopyUnregisteredState(const Asset& original) override;
    Sound Decode();

    Score m_Score;
    std::string m_Encoded;
    std::shared_ptr<const Sound> m_Samples;
    /// The score's length, kept from its first reading: each sound that starts asks for it, and with no device the
    /// score is never rendered. -1 until it is read.
    int64_t m_ScoreFrames = -1;
};

} // namespace engine
