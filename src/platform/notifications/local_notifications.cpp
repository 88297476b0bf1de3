/*
 * Carries out the Android side of local notifications through the engine's notification centre.
 * Init registers one channel and keeps its ID, and SendNotification posts on that channel, so Init
 * has to run first. The game's own ID goes out as intent data and comes back when the player opens
 * the game from the notification.
 */
#include "platform/notifications/local_notifications.h"

#include "engine/device/notification_services.h"
#include "engine/scene/time.h"

using engine::NotificationCenter;

DateTime DeviceLocalNow() {
    return DateTime(engine::Time::UtcNow()).ToLocalTime();
}

namespace ca::harnvik::localnotifications {

std::string LocalNotificationAndroid::CreateChannel(const std::string& identifier, const std::string& name,
                                                    const std::string& description) {
    std::string id = identifier.empty() ? "DefaultChannel" : identifier;
    // Android 8 and later drop a notification whose channel is not registered, so callers must
    // post under the ID returned here and not under the one they passed.
    NotificationCenter::Current()->RegisterChannel({
        .Id = id,
        .Name = name,
        .Description = description,
        .Level = NotificationCenter::Importance::Default,
        .ShowsBadge = true,
        .Lights = true,
        .Vibration = true,
        .LockScreen = NotificationCenter::Visibility::Private,
    });
    return id;
}

void LocalNotificationAndroid::Init(engine::Color32 notificationColor, const std::string& channelName,
                                    const std::string& channelDesc, bool showLogs) {
    m_NotificationColor = notificationColor;
    m_ShowLogs = showLogs;
    // The channel name serves as the ID too, so another name makes another channel.
    m_Channel = CreateChannel(channelName, channelName, channelDesc);
}

void LocalNotificationAndroid::SendNotification(const std::string& id, const std::string& header,
                                                const std::string& message, int64_t delaySeconds, int32_t badges,
                                                Color color) {
    NotificationCenter::Current()->Send({
        .ChannelId = m_Channel,
        .Title = header,
        .Text = message,
        .SmallIcon = "defaultsmall",
        .LargeIcon = "defaultlarge",
        .FireTime = DeviceLocalNow().AddSeconds(static_cast<double>(delaySeconds)),
        .TextStyle = NotificationCenter::Style::BigText,
        .Badge = badges,
        .CancelWhenTapped = true,
        .IntentData = id,
        .Tint = color,
    });
}

void LocalNotificationAndroid::CancelNotification(int32_t id) {
    NotificationCenter::Current()->Cancel(id);
}

void LocalNotificationAndroid::CancelAllNotifications() {
    NotificationCenter::Current()->CancelAll();
}

std::optional<ReceivedNotification> LocalNotificationAndroid::GetLastNotificationTriggered() {
    const auto& opener = NotificationCenter::Current()->Opener;
    // Empty when no notification opened the game. Otherwise the intent data is the ID that
    // SendNotification put there.
    if (!opener) return std::nullopt;
    return ReceivedNotification{opener->IntentData, opener->Title, opener->Text};
}

} // namespace ca::harnvik::localnotifications
