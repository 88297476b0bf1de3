/*
 * Lets libcurl parse the text, then turns its -1 for failure, and times out of range, into
 * nothing.
 */
#include "engine/net/http_date.h"

#include <string>

#include <curl/curl.h>

namespace engine {

std::optional<DateTime> ParseHttpDate(std::string_view text) {
    const time_t seconds = curl_getdate(std::string(text).c_str(), nullptr);
    if (seconds < 0 || seconds >= DateTime(9999, 1, 1).ToUnixSeconds()) return std::nullopt;
    return DateTime::FromUnixSeconds(seconds);
}

} // namespace engine
