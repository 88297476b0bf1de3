/*
 * Reads and writes four settings through `PlayerPrefs`, with a static copy of each in front. A
 * getter fills its copy on the first call, and a setter replaces both the copy and the stored
 * value. A change made to the store by other means is not noticed once the copy is filled.
 */
#include "fx/audio/settings_util.h"

#include "core/player_prefs.h"
#include "engine/base/format.h"

namespace {

std::string Key(std::string_view name) {
    return Concat(SettingsUtil::PLAYERPREFPREFIX, name);
}

} // namespace

bool SettingsUtil::SFXOn() {
    // Sound is on when nothing has been stored, and any stored number but 0 counts as on.
    if (!s_SFXState) s_SFXState = PlayerPrefs::GetInt(Key("SFX"), 1) != 0;
    return *s_SFXState;
}

void SettingsUtil::SetSFXOn(bool on) {
    s_SFXState = on;
    PlayerPrefs::SetInt(Key("SFX"), on ? 1 : 0);
}

bool SettingsUtil::MusicOn() {
    if (!s_MusicState) s_MusicState = PlayerPrefs::GetInt(Key("Music"), 1) != 0;
    return *s_MusicState;
}

void SettingsUtil::SetMusicOn(bool on) {
    s_MusicState = on;
    PlayerPrefs::SetInt(Key("Music"), on ? 1 : 0);
}

const std::string& SettingsUtil::Language() {
    if (!s_Language) s_Language = PlayerPrefs::GetString(Key("Language"), "English");
    return *s_Language;
}

void SettingsUtil::SetLanguage(std::string language) {
    // Stored first, because the next line moves the string away.
    PlayerPrefs::SetString(Key("Language"), language);
    s_Language = std::move(language);
}

int SettingsUtil::QualitySetting() {
    // -1 marks a value not yet read, so it cannot serve as a cached quality level.
    if (s_QualitySetting == NotLoaded) s_QualitySetting = PlayerPrefs::GetInt(Key("Quality"), 2);
    return s_QualitySetting;
}

void SettingsUtil::SetQualitySetting(int setting) {
    s_QualitySetting = setting;
    PlayerPrefs::SetInt(Key("Quality"), setting);
}
