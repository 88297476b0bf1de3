#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The older store of the player's settings, kept for the device. Each value is read once, and written at once.
class SettingsUtil {
public:
    static constexpr std::string_view PLAYERPREFPREFIX = "HarnvikSETTINGS_";

    SettingsUtil() = delete;

    static bool SFXOn();
    static void SetSFXOn(bool on);
    static bool MusicOn();
    static void SetMusicOn(bool on);
    static const std::string& Language();
    static void SetLanguage(std::string language);
    static int QualitySetting();
    static void SetQualitySetting(int setting);

private:
    static constexpr int NotLoaded = -1;

    static constinit inline std::optional<bool> s_SFXState;
    static constinit inline std::optional<bool> s_MusicState;
    static constinit inline std::optional<std::string> s_Language;
    static constinit inline int s_QualitySetting = NotLoaded;
};
