#pragma once

#include <string>

#include "core/messaging/messaging.h"

struct AnalyticsSettings {
    enum class SettingsType {
        Undefined = -1,
        Music,
        SFX,
        Language,
        Notification_Energy,
        Notification_Store,
        Notification_Dash,
    };
};

/// The whole state of the settings screen after one of its settings has changed.
struct AnalyticsSettingsChange : IMessageData {
    /// The changed setting's name in lower case.
    std::string SettingsID() const;

    AnalyticsSettings::SettingsType Type = AnalyticsSettings::SettingsType::Undefined;
    /// The setting's new state, in the screen's words.
    std::string Modality;
    bool Music = false;
    bool SFX = false;
    std::string Language;
    bool NotificationEnergy = false;
    bool NotificationStore = false;
    bool NotificationDash = false;
};
