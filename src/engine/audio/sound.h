#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace engine {

/// Frames a second, of every sound and of the audio clock.
inline constexpr int SampleRate = 48000;

/// Left in x and right in y, nominally -1 to 1.
using AudioFrame = Vector2;
using Sound = std::vector<AudioFrame>;

/// The nearest whole frame.
inline int64_t SecondsToFrames(double seconds) {
    constexpr double Longest = 1e9;
    return RoundToInt64(Clamp(seconds, -Longest, Longest) * SampleRate);
}

constexpr double FramesToSeconds(int64_t frames) {
    return static_cast<double>(frames) / SampleRate;
}

/// Reads the bytes of a WAV file of any rate and sample format; throws `FormatException`.
Sound DecodeWav(std::string_view bytes);

} // namespace engine
