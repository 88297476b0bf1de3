#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// The "file://" URL of a path.
std::string FileUrl(const std::filesystem::path& path);
bool IsFileUrl(std::string_view url);

/// Whether the URL names a file or a loopback address.
bool IsLocalUrl(std::string_view url);

} // namespace engine
