#pragma once

#include <string>
#include <string_view>

#include "engine/base/event.h"

/// The game's front to the preference store. Ordinary keys get the current prefix, so that each signed-in profile
/// has its own values; "Global" keys belong to the device. Main thread only.
class PlayerPrefs {
public:
    using PrefixChangedEvent = Delegate<void()>;

    static constexpr int DEFAULT_INT = 0;
    static constexpr float DEFAULT_FLOAT = 0.0f;

    /// Tells holders of cached values to read them again.
    static Event<> OnPrefixChanged;

    static const std::string& GetKeyPrefix();
    /// What is stored under the old prefix stays where it is.
    static void SetKeyPrefix(std::string_view prefix);
    static void ClearKeyPrefix();
    static std::string GetRealKey(std::string_view key);

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = DEFAULT_INT);
    static bool TryGetInt(std::string_view key, int& value);
    static bool TryGetInt(std::string_view key, int defaultValue, int& value);

    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = DEFAULT_FLOAT);
    static bool TryGetFloat(std::string_view key, float& value);
    static bool TryGetFloat(std::string_view key, float defaultValue, float& value);

    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool TryGetString(std::string_view key, std::string& value);
    static bool TryGetString(std::string_view key, std::string_view defaultValue, std::string& value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);

    static void SetGlobalInt(std::string_view key, int value);
    static int GetGlobalInt(std::string_view key, int defaultValue = DEFAULT_INT);
    static bool TryGetGlobalInt(std::string_view key, int& value);
    static bool TryGetGlobalInt(std::string_view key, int defaultValue, int& value);

    static void SetGlobalFloat(std::string_view key, float value);
    static float GetGlobalFloat(std::string_view key, float defaultValue = DEFAULT_FLOAT);
    static bool TryGetGlobalFloat(std::string_view key, float& value);
    static bool TryGetGlobalFloat(std::string_view key, float defaultValue, float& value);

    static void SetGlobalString(std::string_view key, std::string_view value);
    static std::string GetGlobalString(std::string_view key, std::string_view defaultValue = {});
    static bool TryGetGlobalString(std::string_view key, std::string& value);
    static bool TryGetGlobalString(std::string_view key, std::string_view defaultValue, std::string& value);

    static bool HasGlobalKey(std::string_view key);
    static void DeleteGlobalKey(std::string_view key);

    /// Deletes the keys of every prefix, and the global ones.
    static void DeleteAll();
    /// Flushes the store, or, while a `SaveHold` lasts, once the last one ends.
    static void Save();

    /// Turns several steps that each save into one durable change: while one lives, `Save` only takes note, and the
    /// last to end saves once if anybody asked.
    class SaveHold {
    public:
        SaveHold();
        ~SaveHold();
        SaveHold(const SaveHold&) = delete;
        SaveHold& operator=(const SaveHold&) = delete;
    };

private:
    static inline int s_Holds = 0;
    static inline bool s_SaveOwed = false;
};
