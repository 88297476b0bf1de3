/*
 * Lets the game post local notifications without knowing the platform. Callers use
 * LocalNotifications, which implements the same interface as the platform classes and passes
 * requests on to the one it owns. Init comes first, since it prepares the channel that later
 * messages are posted on. A message carries the game's text ID, which returns in
 * ReceivedNotification, whereas cancelling a single message goes by the platform's number.
 */
#pragma once

#include "engine/base/date_time.h"
#include "engine/base/ref.h"
#include "engine/gfx/color32.h"

#include <optional>
#include <string>

/// What the device's clock shows now. Notifications go by it, not by the server's.
DateTime DeviceLocalNow();

namespace ca::harnvik::localnotifications {

/// The notification that opened the game.
struct ReceivedNotification {
    // The game's ID, as it was given to SendNotification.
    std::string m_Id;
    // The title and the body below are the texts as they were posted, already in the player's
    // language if the sender had translated them.
    std::string m_Header;
    std::string m_Body;
};

/// A platform's local notifications.
class ILocalNotifications : public virtual Object {
public:
    // Must come before the first message: the Android class posts on the channel that it registers
    // here, and its channel ID is empty until then.
    virtual void Init(engine::Color32 notificationColor, const std::string& channelName, const std::string& channelDesc,
                      bool showLogs) = 0;
    // The delay counts from the moment of the call. The ID is handed back by
    // GetLastNotificationTriggered if this message opens the game.
    virtual void SendNotification(const std::string& id, const std::string& header, const std::string& message,
                                  int64_t delaySeconds, int32_t badges, Color color) = 0;
    // An implementation may ignore the timeout, as the Android one does, so a caller cannot count
    // on repeats.
    virtual void SendRepeatingNotification(const std::string& id, const std::string& header, const std::string& message,
                                           int64_t delaySeconds, int64_t timeoutMs, int32_t badges, Color color) = 0;
    /// By the platform's number, not the game's ID.
    virtual void CancelNotification(int32_t id) = 0;
    virtual void CancelAllNotifications() = 0;
    // A hook for setting up again; the Android and the editor class both do nothing in it.
    virtual void ReInit() = 0;
    // Null when the game was not opened by a notification.
    virtual std::optional<ReceivedNotification> GetLastNotificationTriggered() = 0;
    virtual void ReportScheduledNotifications() = 0;
};

/// Posts everything on one channel of the device's notification centre.
class LocalNotificationAndroid : public ILocalNotifications {
public:
    /// 0xRRGGBB.
    static int32_t ToInt(engine::Color32 color) { return color.r << 16 | color.g << 8 | color.b; }
    /// Gives the ID that it was registered under, which is never empty.
    static std::string CreateChannel(const std::string& identifier, const std::string& name,
                                     const std::string& description);

    void Init(engine::Color32 notificationColor, const std::string& channelName, const std::string& channelDesc,
              bool showLogs) override;
    void SendNotification(const std::string& id, const std::string& header, const std::string& message,
                          int64_t delaySeconds, int32_t badges, Color color) override;
    /// Fires once, like any other.
    void SendRepeatingNotification(const std::string& id, const std::string& header, const std::string& message,
                                   int64_t delaySeconds, int64_t, int32_t badges, Color color) override {
        // The timeout stops here, as SendNotification has no place for it; the delay is that of
        // the single firing.
        SendNotification(id, header, message, delaySeconds, badges, color);
    }
    void CancelNotification(int32_t id) override;
    void CancelAllNotifications() override;
    void ReInit() override {}
    std::optional<ReceivedNotification> GetLastNotificationTriggered() override;
    void ReportScheduledNotifications() override {}

private:
    // Kept from Init. A message is tinted with the colour passed to SendNotification, not with
    // this one.
    engine::Color32 m_NotificationColor;
    bool m_ShowLogs = false;
    // The ID returned by CreateChannel, and empty before Init. SendNotification puts it on each
    // message.
    std::string m_Channel;
};

/// For a host without a notification service.
class LocalNotificationEditor : public ILocalNotifications {
public:
    // Empty bodies let callers make the same calls on such a host without checking for it first.
    void Init(engine::Color32, const std::string&, const std::string&, bool) override {}
    void SendNotification(const std::string&, const std::string&, const std::string&, int64_t, int32_t,
                          Color) override {}
    void SendRepeatingNotification(const std::string&, const std::string&, const std::string&, int64_t, int64_t,
                                   int32_t, Color) override {}
    void CancelNotification(int32_t) override {}
    void CancelAllNotifications() override {}
    void ReInit() override {}
    // Nothing is ever posted here, so no notification can have opened the game.
    std::optional<ReceivedNotification> GetLastNotificationTriggered() override { return std::nullopt; }
    void ReportScheduledNotifications() override {}
};

/// Owns this platform's implementation, and forwards to it.
class LocalNotifications : public ILocalNotifications {
public:
    void Init(engine::Color32 notificationColor, const std::string& channelName, const std::string& channelDesc,
              bool showLogs) override {
        // Forwarded in full, as the notifier keeps the channel and the settings; this class has no
        // copy of them.
        m_Notifier->Init(notificationColor, channelName, channelDesc, showLogs);
    }
    void SendNotification(const std::string& id, const std::string& header, const std::string& message,
                          int64_t delaySeconds, int32_t badges, Color color) override {
        m_Notifier->SendNotification(id, header, message, delaySeconds, badges, color);
    }
    void SendRepeatingNotification(const std::string& id, const std::string& header, const std::string& message,
                                   int64_t delaySeconds, int64_t timeoutMs, int32_t badges, Color color) override {
        // The timeout is passed on even though the Android class ignores it, which leaves that
        // decision to the implementation.
        m_Notifier->SendRepeatingNotification(id, header, message, delaySeconds, timeoutMs, badges, color);
    }
    void CancelNotification(int32_t id) override { m_Notifier->CancelNotification(id); }
    void CancelAllNotifications() override { m_Notifier->CancelAllNotifications(); }
    void ReInit() override { m_Notifier->ReInit(); }
    std::optional<ReceivedNotification> GetLastNotificationTriggered() override {
        return m_Notifier->GetLastNotificationTriggered();
    }
    // Ends here and is not forwarded; the Android version has an empty body as well.
    void ReportScheduledNotifications() override {}

private:
    // Set at construction and const, so the forwarding methods need no null check. The choice of
    // platform class is made on this line alone.
    const Ref<ILocalNotifications> m_Notifier = New<LocalNotificationAndroid>();
};

} // namespace ca::harnvik::localnotifications
