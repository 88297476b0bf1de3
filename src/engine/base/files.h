#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline Bytes ToBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

/// These read a whole file, and throw IOException with the path and the reason.
std::string ReadTextFile(const std::filesystem::path& path);
/// For a file from outside: a longer one is refused before much of it is read.
std::string ReadTextFile(const std::filesystem::path& path, size_t maxBytes);
Bytes ReadFile(const std::filesystem::path& path);

enum class FileAccess { Everyone, OwnerOnly };

/// Replaces the file durably, making its folder if needed: a crash leaves the old or the new contents, never a part.
/// Throws IOException.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view contents,
                     FileAccess access = FileAccess::Everyone);
void WriteFileAtomic(const std::filesystem::path& path, ByteView contents, FileAccess access = FileAccess::Everyone);

/// Why a file could not be written, as the player is told.
enum class WriteRefusal {
    None,
    /// The disk, or this program's share of it, is full.
    NoRoom,
    /// The file or its folder refuses writes.
    NotAllowed,
};

/// From the error of a failed write; `None` for no error.
WriteRefusal WriteRefusalOf(std::error_code error);

/// Moves the file to "<name>.damaged-N", with an N that no earlier casualty has, and returns that path.
std::filesystem::path SetAsideDamagedFile(const std::filesystem::path& path);

/// Whether a name from outside stays inside the folder it is joined to: it is made of '/'-separated names, none of
/// them empty, "." or "..", without backslashes, colons or control characters.
bool IsSafeRelativePath(std::string_view path);

} // namespace engine
