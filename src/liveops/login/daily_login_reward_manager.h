#pragma once

#include <cstdint>

/// The daily login calendar. Its day counter is shared with the daily-login challenges, and works before the service
/// exists.
class DailyLoginRewardManager {
public:
    /// Days added to the login day; only the cheat that moves the calendar on sets it.
    // TODO(liveops/login): CheatLoginRewardProgress, the development operation of the daily login service that sets it.
    static inline int32_t CurrentDayCheatOffset = 0;

    /// The whole days since 1970-01-01 of the corrected UTC clock moved back by the reset time of day, plus the cheat
    /// offset, so that the day turns at the reset time and the days of consecutive logins differ by one, across the
    /// turn of any year. Throws `FormatException` when the reset time is not a time of day.
    static int32_t GetCurrDay();
};
