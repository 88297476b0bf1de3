/*
 * Keeps moments as text in the preferences, both written from and measured against the clock of
 * `Chrono`.
 */
#include "core/stored_date.h"

#include "core/player_prefs.h"
#include "core/time/chrono.h"

DateTime StoredDate::Get(std::string_view key) {
    DateTime date;
    return DateTime::TryParse(PlayerPrefs::GetString(key), date) ? date : Chrono::Epoch();
}

bool StoredDate::IsNever(std::string_view key) {
    return Get(key) <= Chrono::Epoch();
}

// A key never set gives decades, not zero.
TimeSpan StoredDate::TimeSince(std::string_view key) {
    return Chrono::UtcNow() - Get(key);
}

void StoredDate::SetToNow(std::string_view key) {
    PlayerPrefs::SetString(key, Chrono::UtcNow().ToString());
}
