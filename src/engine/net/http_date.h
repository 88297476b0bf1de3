#pragma once

#include <optional>
#include <string_view>

#include "engine/base/date_time.h"

namespace engine {

/// Reads a header such as "Sun, 06 Nov 1994 08:49:37 GMT". Nothing for other texts, or a time outside 1970 to 9998.
std::optional<DateTime> ParseHttpDate(std::string_view text);

} // namespace engine
