/*
 * Passes reads and writes on to the engine's preference store, in two families of methods. The
 * ordinary ones first turn the key into a real key by putting the current prefix before it, while
 * the global ones use the key as given. The prefix, the count of holds and the note of an owed
 * save are shared by the whole process and have no lock. A change of prefix raises an event, and a
 * save waits while a hold is alive.
 */
#include "core/player_prefs.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/storage/preferences.h"

using engine::Preferences;

namespace {

// Built on the first call, so static initializers in other source files can use it whatever the
// order in which they run.
std::string& KeyPrefix() {
    static std::string prefix;
    return prefix;
}

} // namespace

Event<> PlayerPrefs::OnPrefixChanged;

// The reference is to the live prefix: a caller that needs the old text after a change must copy
// it first.
const std::string& PlayerPrefs::GetKeyPrefix() {
    return KeyPrefix();
}

void PlayerPrefs::SetKeyPrefix(std::string_view prefix) {
    // Setting the same prefix again raises no event, so listeners do not reread for nothing.
    if (prefix == KeyPrefix()) return;
    engine::Log::Info(fmt::format("[PlayerPrefs] Global key prefix changed from '{}' to '{}'", KeyPrefix(), prefix));
    KeyPrefix() = prefix;
    // Raised after the assignment, because listeners that read their values again must get those
    // of the new prefix.
    OnPrefixChanged();
}

void PlayerPrefs::ClearKeyPrefix() {
    SetKeyPrefix("");
}

std::string PlayerPrefs::GetRealKey(std::string_view key) {
    // Adds no separator: prefix "p1_" and key "volume" give "p1_volume", but "p1" gives
    // "p1volume".
    return std::string(KeyPrefix()).append(key);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Preferences::SetInt(GetRealKey(key), value);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Preferences::GetInt(GetRealKey(key), defaultValue);
}

bool PlayerPrefs::TryGetInt(std::string_view key, int& value) {
    return TryGetInt(key, DEFAULT_INT, value);
}

bool PlayerPrefs::TryGetInt(std::string_view key, int defaultValue, int& value) {
    // The key already has its prefix here, so the global form is the right one; the ordinary form
    // would add it twice.
    return TryGetGlobalInt(GetRealKey(key), defaultValue, value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Preferences::SetFloat(GetRealKey(key), value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Preferences::GetFloat(GetRealKey(key), defaultValue);
}

bool PlayerPrefs::TryGetFloat(std::string_view key, float& value) {
    return TryGetFloat(key, DEFAULT_FLOAT, value);
}

bool PlayerPrefs::TryGetFloat(std::string_view key, float defaultValue, float& value) {
    return TryGetGlobalFloat(GetRealKey(key), defaultValue, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Preferences::SetString(GetRealKey(key), value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Preferences::GetString(GetRealKey(key), defaultValue);
}

bool PlayerPrefs::TryGetString(std::string_view key, std::string& value) {
    return TryGetString(key, {}, value);
}

bool PlayerPrefs::TryGetString(std::string_view key, std::string_view defaultValue, std::string& value) {
    return TryGetGlobalString(GetRealKey(key), defaultValue, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Preferences::HasKey(GetRealKey(key));
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Preferences::DeleteKey(GetRealKey(key));
}

void PlayerPrefs::SetGlobalInt(std::string_view key, int value) {
    Preferences::SetInt(key, value);
}

int PlayerPrefs::GetGlobalInt(std::string_view key, int defaultValue) {
    return Preferences::GetInt(key, defaultValue);
}

bool PlayerPrefs::TryGetGlobalInt(std::string_view key, int& value) {
    return TryGetGlobalInt(key, DEFAULT_INT, value);
}

bool PlayerPrefs::TryGetGlobalInt(std::string_view key, int defaultValue, int& value) {
    // Written even when the key is missing, so the caller's old value is lost. The result tells a
    // stored 0 (true) from a default 0 (false).
    value = GetGlobalInt(key, defaultValue);
    return HasGlobalKey(key);
}

void PlayerPrefs::SetGlobalFloat(std::string_view key, float value) {
    Preferences::SetFloat(key, value);
}

float PlayerPrefs::GetGlobalFloat(std::string_view key, float defaultValue) {
    return Preferences::GetFloat(key, defaultValue);
}

bool PlayerPrefs::TryGetGlobalFloat(std::string_view key, float& value) {
    return TryGetGlobalFloat(key, DEFAULT_FLOAT, value);
}

bool PlayerPrefs::TryGetGlobalFloat(std::string_view key, float defaultValue, float& value) {
    value = GetGlobalFloat(key, defaultValue);
    return HasGlobalKey(key);
}

void PlayerPrefs::SetGlobalString(std::string_view key, std::string_view value) {
    Preferences::SetString(key, value);
}

std::string PlayerPrefs::GetGlobalString(std::string_view key, std::string_view defaultValue) {
    return Preferences::GetString(key, defaultValue);
}

bool PlayerPrefs::TryGetGlobalString(std::string_view key, std::string& value) {
    return TryGetGlobalString(key, {}, value);
}

bool PlayerPrefs::TryGetGlobalString(std::string_view key, std::string_view defaultValue, std::string& value) {
    value = GetGlobalString(key, defaultValue);
    return HasGlobalKey(key);
}

bool PlayerPrefs::HasGlobalKey(std::string_view key) {
    return Preferences::HasKey(key);
}

void PlayerPrefs::DeleteGlobalKey(std::string_view key) {
    Preferences::DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    // The prefix stays as it is and OnPrefixChanged is not raised, so cached values are not
    // refreshed by this.
    Preferences::DeleteAll();
}

void PlayerPrefs::Save() {
    if (s_Holds > 0) {
        s_SaveOwed = true;
        return;
    }
    Preferences::Save();
}

PlayerPrefs::SaveHold::SaveHold() {
    ++s_Holds;
}

PlayerPrefs::SaveHold::~SaveHold() {
    // The order of the tests matters: while another hold lives, the note is left untouched. With
    // two nested holds and a Save in the inner one, the inner end brings the count to 1 and
    // returns; the outer end brings it to 0, clears the note and saves.
    if (--s_Holds > 0 || !std::exchange(s_SaveOwed, false)) return;
    Preferences::Save();
}
