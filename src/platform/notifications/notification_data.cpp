/*
 * Registers the fields of a notification's row for reflection and translates its title and body on
 * request.
 */
#include "platform/notifications/notification_data.h"

#include "core/localization/loc_util.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(NotificationData) {
    QUOR_FIELDS(m_IsEnabled);
    // Marked because the text in this field, like the body below, is a localisation key.
    QUOR_FIELD(m_TitleLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_BodyLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_DelayMinutes, m_RepeatDelayMinutes, m_RepeatCount, m_Priority, m_Channel);
    QUOR_METHOD(ImportEnabled);
}

QUOR_REGISTER(NotificationDB) {}

std::string NotificationData::LocalizedTitle() const {
    return LocUtil::Localize(m_TitleLoc);
}

std::string NotificationData::LocalizedBody() const {
    return LocUtil::Localize(m_BodyLoc);
}
