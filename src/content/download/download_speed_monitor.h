#pragma once

#include <array>
#include <cstdint>
#include <string>

/// A histogram of a download's speed: element k counts the samples of about k mebibytes a second, and the last one
/// also all faster ones.
class DownloadSpeedMonitor {
public:
    static constexpr float SAMPLE_PERIOD = 1.0f;
    static constexpr float SAMPLE_PERIOD_MIN = 0.5f;

    void Reset() { *this = {}; }
    void Update(float time, uint64_t bytes) { SampleAfter(SAMPLE_PERIOD, time, bytes); }
    void Finish(float time, uint64_t bytes) { SampleAfter(SAMPLE_PERIOD_MIN, time, bytes); }
    /// The counts, joined by commas.
    std::string ToString() const;

private:
    void SampleAfter(float period, float time, uint64_t bytes);

    std::array<int32_t, 60> m_Buffer{};
    uint64_t m_Bytes = 0;
    float m_Time = 0;
};
