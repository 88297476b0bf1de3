#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/event.h"

namespace engine {

/// The device's key-value store of integers, floats and texts. Changes stay in memory until `Save`; without an open
/// profile they are never stored. Main thread only.
class Preferences {
public:
    enum class FlushStage { Before, After };

    /// These give nothing when the key is absent or holds another type.
    static std::optional<int> FindInt(std::string_view key);
    static std::optional<float> FindFloat(std::string_view key);
    static std::optional<std::string> FindString(std::string_view key);

    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = {});

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Stores all changes in one durable transaction. On failure it logs an error, keeps the changes for the next
    /// call and returns false.
    static bool Save();
    /// Raised around each transaction, so that crash tests can stop a client at every point that matters.
    static Event<FlushStage>& Flushing();

private:
    friend class Profile;

    static void Attach(const std::filesystem::path& file);
    static void Detach();
};

} // namespace engine
