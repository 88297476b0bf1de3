#pragma once

#include <optional>

#include "engine/base/date_time.h"

/// The clock of event timestamps. It runs on from its first reading, whatever happens to the device's clock.
class UserProperties {
public:
    UserProperties() = delete;

    static DateTime MorveksSillyServerTime();
    static void SetMorveksSillyServerTime(DateTime now);
    static DateTime GetMorvekUTCTime() { return MorveksSillyServerTime(); }
    static DateTime GetMorvekLocalTime();

private:
    /// What this clock showed when the program started.
    static inline constinit std::optional<DateTime> m_MorveksSillyServerTime;
};
