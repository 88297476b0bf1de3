/*
 * Sorts a download's average speed between samples into a histogram.
 */
#include "content/download/download_speed_monitor.h"

#include <algorithm>

#include "engine/base/containers.h"
#include "engine/base/numeric.h"
#include "engine/base/strings.h"

void DownloadSpeedMonitor::SampleAfter(float period, float time, uint64_t bytes) {
    constexpr float MEBIBYTE = 1 << 20;
    const float seconds = time - m_Time;
    if (seconds < period) return;

    // If the count has fallen below the last sample, this gives 0 instead of wrapping round.
    const uint64_t received = bytes - std::min(bytes, m_Bytes);
    // 6 mebibytes in 2 seconds raise element 3.
    const int32_t speed = engine::RoundToInt(static_cast<float>(received) / MEBIBYTE / seconds);
    ++At(m_Buffer, std::min(speed, CountOf(m_Buffer) - 1));
    m_Time = time;
    m_Bytes = bytes;
}

std::string DownloadSpeedMonitor::ToString() const {
    return engine::Join(",", m_Buffer);
}
