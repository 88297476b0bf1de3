/*
 * Translates typed values to the integer, float and string calls of PlayerPrefs, with overloads
 * that the value templates pick by their type. It also holds the range check for lists and the
 * named values.
 */
#include "account/prefs/player_prefs_value.h"

#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/random.h"
#include "engine/device/system_info.h"

namespace prefs_detail {

bool Read(std::string_view key, bool defaultValue) {
    // Only a stored 1 reads as true; a stored 2 or 0 is false.
    return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

int Read(std::string_view key, int defaultValue) {
    return PlayerPrefs::GetInt(key, defaultValue);
}

float Read(std::string_view key, float defaultValue) {
    return PlayerPrefs::GetFloat(key, defaultValue);
}

std::string Read(std::string_view key, const std::string& defaultValue) {
    return PlayerPrefs::GetString(key, defaultValue);
}

void Write(std::string_view key, bool value) {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
}

void Write(std::string_view key, int value) {
    PlayerPrefs::SetInt(key, value);
}

void Write(std::string_view key, float value) {
    PlayerPrefs::SetFloat(key, value);
}

void Write(std::string_view key, const std::string& value) {
    PlayerPrefs::SetString(key, value);
}

void CheckRange(int index, int count, int size) {
    // Comparing with size - index avoids the overflow that index + count could cause. For size 5
    // and index 3, count 2 passes and count 3 throws. Index 5 with count 0 passes, which permits
    // insertion at the end.
    if (index < 0 || count < 0 || count > size - index)
        throw engine::OutOfRangeException(Format("A list of {0} has no {1} elements from {2} on", size, count, index));
}

} // namespace prefs_detail

PlayerPrefsString& PrefsValues::CachedUserName() {
    // The static is built at the first call, so the random number in the default is drawn once a
    // run. D4 pads it: 7 becomes "0007".
    static PlayerPrefsString value(
        "LoginMenu_UserName", Format("{0}{1:D4}", engine::SystemInfo::DeviceName(), engine::Random::Range(1, 1001)));
    return value;
}

PlayerPrefsString& PrefsValues::LastUsedUnitName() {
    static PlayerPrefsString value("LobbyMenu_LastUsedUnitName", "Maverick");
    return value;
}
