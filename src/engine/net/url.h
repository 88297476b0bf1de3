#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Percent-encodes everything but letters, digits and "-._~", so that the text is one path segment or query value.
std::string EscapeUrlComponent(std::string_view text);

/// The "file://" URL of a path.
std::string FileUrl(const std::filesystem::path& path);
bool IsFileUrl(std::string_view url);

/// Whether the URL names a file or a loopback address.
bool IsLocalUrl(std::string_view url);

} // namespace engine
