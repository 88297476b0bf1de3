#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Where the log is kept, and what is left out of it.
namespace engine::Log {

inline constexpr uintmax_t MaxFileBytes = 512 << 10;

/// The bounded file that warnings and errors are appended to, also while the log is off. An empty path names none.
void SetFile(std::filesystem::path file);

/// Runs on whichever thread logs, and must not log itself.
using SecretFilter = std::string (*)(std::string_view text);

/// What is printed, kept in the file or put into a crash report passes the filter. Listeners hear the text as it was.
void SetSecretFilter(SecretFilter filter);
std::string MaskSecrets(std::string_view text);

} // namespace engine::Log
