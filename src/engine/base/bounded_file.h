#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace engine {

/// Appends to a file that only its owner may read. When the text would take it past `maxBytes`, the file first becomes
/// "<name>.old", so the two never hold more than twice that; a longer text is cut. Failure gives false, and no log
/// line.
bool AppendBounded(const std::filesystem::path& file, std::string_view text, uintmax_t maxBytes);

} // namespace engine
