/*
 * Supplies a clip's samples and length from WAV bytes, a score or a ready-made sound. Samples are
 * made once and then shared; a score's length is read without rendering it, but a WAV's needs
 * decoding.
 */
#include "engine/audio/audio_clip.h"

#include "engine/base/exception.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(engine::AudioClip) {
    QUOR_FIELDS(m_Score);
}

namespace engine {

void AudioClip::SetEncoded(std::string bytes) {
    m_Encoded = std::move(bytes);
    m_Samples.reset();
}

int64_t AudioClip::FrameCount() {
    if (m_Samples || !m_Encoded.empty()) return std::ssize(*Samples());
    if (m_ScoreFrames < 0) m_ScoreFrames = m_Score.FrameCount();
    return m_ScoreFrames;
}

const std::shared_ptr<const Sound>& AudioClip::Samples() {
    if (!m_Samples) m_Samples = std::make_shared<Sound>(m_Encoded.empty() ? m_Score.Render() : Decode());
    return m_Samples;
}

void AudioClip::CopyUnregisteredState(const Asset& original) {
    const auto& clip = static_cast<const AudioClip&>(original);
    m_Encoded = clip.m_Encoded;
    m_Samples = clip.m_Samples;
    m_ScoreFrames = clip.m_ScoreFrames;
}

Sound AudioClip::Decode() {
    try {
        // The bytes are given up even if decoding fails; `Samples` then keeps the empty sound, so
        // nothing is decoded twice.
        return DecodeWav(std::exchange(m_Encoded, {}));
    } catch (const FormatException& error) {
        Log::Error("[Audio] " + Name() + ": " + error.what());
        return {};
    }
}

} // namespace engine
