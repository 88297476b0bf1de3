#include "engine/device/notification_services.h"

namespace engine {

Ref<NotificationCenter>& NotificationCenter::Current() {
    static Ref<NotificationCenter> current = New<NotificationCenter>();
    return current;
}

void NotificationCenter::RegisterChannel(const Channel& channel) {
    std::erase_if(Channels, [&](const Channel& known) { return known.Id == channel.Id; });
    Channels.push_back(channel);
}

int32_t NotificationCenter::Send(const Notification& notification) {
    Scheduled.emplace_back(++m_LastNumber, notification);
    return m_LastNumber;
}

void NotificationCenter::Cancel(int32_t number) {
    std::erase_if(Scheduled, [&](const auto& scheduled) { return scheduled.first == number; });
}

Ref<PushService>& PushService::Current() {
    static Ref<PushService> current = New<PushService>();
    return current;
}

} // namespace engine
