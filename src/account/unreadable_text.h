#pragma once

#include <string_view>

/// Keeps a stored text that cannot be read and is about to be replaced, under the first free one of the device's keys
/// "<key>.unreadable-1", "<key>.unreadable-2" and so on. A text that is already kept is not kept again.
void KeepUnreadableText(std::string_view key, std::string_view text);
