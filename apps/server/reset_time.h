#pragma once

#include <cstdint>

namespace server {

class Tables;

inline constexpr int64_t SecondsPerDay = 86400;

/// The time of day at which the game's days turn, in seconds after midnight UTC: the tunable TasksResetTime, written as
/// a date and time of which only the time counts, or as a time of day; 0 without it. Another text is a `Refusal`.
int64_t ResetSeconds(const Tables& tables);

/// The day since 1970 that a moment falls in, when days turn at the reset time.
int64_t DayOf(int64_t seconds, int64_t resetSeconds);

} // namespace server
