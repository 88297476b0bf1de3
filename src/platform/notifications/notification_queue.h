#pragma once

#include "engine/base/containers.h"
#include "engine/base/delegate.h"
#include "engine/scene/behaviour.h"
#include "platform/notifications/local_notifications.h"

/// One wish to notify the player.
struct Notification {
    std::string m_Id;
    std::string m_Header;
    std::string m_Body;
    /// Seconds from now.
    double m_Delay = 0;
    int32_t m_Priority = 0;
    bool m_Repeat = false;
    /// Whether it may be moved later, to keep its distance from another.
    bool m_Reschedulable = false;
    int32_t m_Badges = 0;
    engine::Color32 m_Color{255, 0, 255, 255};
};

/// Holds notifications while the game is in front, hands them to the platform when it leaves, and takes them all back
/// when it returns.
class NotificationQueue : public engine::Behaviour {
public:
    using ILocalNotifications = ca::harnvik::localnotifications::ILocalNotifications;

    /// A notification that waits for the game to leave.
    struct QueuedNotificationEntry : virtual Object {
        QueuedNotificationEntry(const Notification& notification, int32_t badges);

        std::string id;
        std::string header;
        std::string message;
        double delay;
        int32_t badges;
        int32_t priority;
        bool repeat;
        bool reschedulable;
        Color ledColor;
    };
    using Entries = OrderedMap<std::string, Ref<QueuedNotificationEntry>>;

    /// `scheduler` is called just before the entries are handed over, to queue what is due.
    void Init(engine::Color32 notificationColor, const std::string& channelName, const std::string& channelDesc,
              bool showLogs, Delegate<void()> scheduler);
    /// An entry of the same ID only takes the new delay.
    void QueueNotification(const Notification& notif, int32_t badges);
    void DeQueueNotification(const std::string& id) { m_NotificationsToQueue.erase(id); }
    void CancelNotification(const std::string& id);
    /// Empties the queue, and cancels what the platform holds.
    void CancelAllNotifications();
    void ClearNotificationDictionary() { m_NotificationsToQueue.clear(); }
    bool NotificationIsScheduled(const std::string& id) const { return m_NotificationsToQueue.contains(id); }
    const Entries& QueuedNotifications() const { return m_NotificationsToQueue; }
    const Ref<ILocalNotifications>& Notifier() const { return m_Notifier; }
    /// Writes the gathered lines as one, and forgets them.
    void ShowLogs();

private:
    void OnApplicationFocus(bool focused) override;
    /// Counts as a loss of focus, so that one just before or after it schedules nothing a second time.
    void OnApplicationQuit() override { OnApplicationFocus(false); }

    void ScheduleNotificationsOnCloseOrFocusLost();
    void Send(const QueuedNotificationEntry& entry);
    void Gather(std::string line);

    Entries m_NotificationsToQueue;
    Ref<ILocalNotifications> m_Notifier = New<ca::harnvik::localnotifications::LocalNotifications>();
    bool m_FocusState = true;
    bool m_ShowLogs = false;
    engine::Color32 m_NotificationColor{255, 255, 255, 255};
    Delegate<void()> m_Scheduler;
    std::vector<std::string> m_Logs;
};
