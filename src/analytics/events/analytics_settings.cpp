/*
 * Registers the setting names for reflection, which lets SettingsID turn a value such as
 * Notification_Energy into lower-case text.
 */
#include "analytics/events/analytics_settings.h"

#include "engine/base/strings.h"
#include "engine/reflect/register.h"

QUOR_ENUM(AnalyticsSettings::SettingsType, Undefined, Music, SFX, Language, Notification_Energy, Notification_Store,
          Notification_Dash);

std::string AnalyticsSettingsChange::SettingsID() const {
    return engine::ToLower(engine::ToString(Type));
}
