#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/json.h"

namespace engine {

/// What is supplied with a build in place of being compiled in: the server's address, keys and the like.
class Settings {
public:
    /// A longer file is refused unread: settings are a few lines.
    static constexpr size_t MaxFileSize = 256 << 10;

    /// Replaces all values. Throws, naming the file, when it is missing, too long or not a JSON object.
    static void Load(const std::filesystem::path& file);
    static void Set(std::string_view key, Json value);

    /// Null when the setting is absent. The pointer lasts until the settings change.
    static const Json* Find(std::string_view key);
    /// Throws, naming the key, when the setting is absent or is not a text.
    static std::string GetString(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view fallback);
};

} // namespace engine
