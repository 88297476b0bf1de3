#include "platform/notifications/notification_data.h"

#include "engine/reflect/register.h"
#include "ui/localization/loc_util.h"

QUOR_REGISTER(NotificationData) {
    QUOR_FIELDS(m_IsEnabled, m_TitleLoc, m_BodyLoc, m_DelayMinutes, m_RepeatDelayMinutes, m_RepeatCount, m_Priority,
                m_Channel);
    QUOR_METHOD(ImportEnabled);
}

QUOR_REGISTER(NotificationDB) {}

std::string NotificationData::LocalizedTitle() const {
    return LocUtil::Localize(m_TitleLoc);
}

std::string NotificationData::LocalizedBody() const {
    return LocUtil::Localize(m_BodyLoc);
}
