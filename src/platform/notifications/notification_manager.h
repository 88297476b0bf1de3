#pragma once

#include "core/services/director.h"
#include "platform/notifications/notification_queue.h"

/// Decides which notifications are wanted, each time the game leaves the foreground.
class BaseScheduler : public engine::Behaviour {
public:
    virtual void ScheduleAll() = 0;
};

/// A handler of push notifications.
class PushNotifications : public virtual Object {
public:
    virtual void OnPushNotificationOpened(const std::string& val) = 0;
    virtual void RegisterForPushNotifications() = 0;
    /// Opens the menu that a push has asked for, if one is pending.
    virtual void CheckDeepLink() = 0;
};

/// Takes every wish to notify the player, moves it out of the quiet hours and away from the others, and queues it. It
/// also keeps the player's choice for each channel, and the push handler.
class NotificationManager : public IDirector {
public:
    using ReceivedNotification = ca::harnvik::localnotifications::ReceivedNotification;

    static constexpr const char* PLAYERPREFS = "NotificationChannelSettings";

    static Ref<NotificationManager> Instance() { return Director::GetOrCreate<NotificationManager>(); }

    /// Only the first call counts. The quiet hours run across midnight, and the gap is in minutes.
    void Init(engine::Color32 color, int restrictedHourStart, int restrictedHourEnd, int gap,
              const std::string& channelName, const std::string& channelDesc, const Ref<BaseScheduler>& scheduler,
              bool showNotificationLogs);
    bool IsInited() const { return m_IsInitialized; }

    /// A channel is on until the player switches it off.
    bool GetChannelState(std::string_view channelID) const;
    void SetChannelState(const std::string& channelID, bool state);

    /// Leaves the final delay in the notification; one that is not positive means that it was dropped. Whether it may
    /// be moved is for its own `m_Reschedulable` to say.
    void QueueNotification(Notification& notification, bool canBeRescheduled);
    /// Adds the whole hours that take the delay past the quiet ones.
    double CheckRestrictedTime(double delay) const;
    /// The delay at which a wish keeps the gap, or -1 when it cannot. Entries of lower priority are moved for it.
    double CheckNotificationGap(const std::string& id, double delay, int32_t priority, bool reschedule);
    /// Only from the queue: what the platform holds stays.
    void CancelNotification(const std::string& id);
    void CancelAllNotifications();
    const NotificationQueue::Entries& QueuedNotifications() const;
    void ShowNotificationQueueLogs();
    std::optional<ReceivedNotification> GetLastNotificationTriggered() const;

    const Ref<PushNotifications>& PushNotification() const { return m_PushNotification; }
    void SetPushNotifications(const Ref<PushNotifications>& push) { m_PushNotification = push; }
    void RegisterForPushNotifications();

    void OnCreate() override;
    void OnDestroy() override;

private:
    using Entry = NotificationQueue::QueuedNotificationEntry;

    void LoadChannelStates();
    /// False once a nested check has dropped or replaced it.
    bool IsQueued(const Ref<Entry>& entry) const;
    /// It loses its priority, and cannot be moved again.
    void Requeue(const Entry& entry);

    Ref<BaseScheduler> m_Scheduler;
    Ref<NotificationQueue> m_NotificationQueue;
    Ref<PushNotifications> m_PushNotification;
    bool m_IsInitialized = false;
    int m_RestrictionStart = -1;
    int m_RestrictionEnd = -1;
    int m_NotificationGap = -1;
    bool m_ShowLogs = true;
    OrderedMap<std::string, bool> m_NotificationChannelStatus;
};
