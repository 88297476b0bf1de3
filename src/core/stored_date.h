#pragma once

#include "engine/base/date_time.h"

#include <string_view>

/// Moments of the corrected clock in the player's preferences, to the second.
namespace StoredDate {

/// The epoch, which stands for "never", when the value is missing or unreadable.
DateTime Get(std::string_view key);
bool IsNever(std::string_view key);
TimeSpan TimeSince(std::string_view key);
void SetToNow(std::string_view key);

} // namespace StoredDate
