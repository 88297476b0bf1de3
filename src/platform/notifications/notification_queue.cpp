/*
 * Keeps a map of wishes by ID and passes them to the platform notifier when focus is lost. Losing
 * focus first runs the scheduler, which may add entries, and then sends those with a positive
 * delay; regaining it empties both the map and the notifier. Log lines are gathered along the way
 * and written together on request.
 */
#include "platform/notifications/notification_queue.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(NotificationQueue) {
    // The notification manager adds it when it is made.
    type.Mark(engine::MadeByCode{});
}

// Copies what it needs, so later changes to the notification do not reach the entry. The badge
// count comes from the parameter, not from the notification's own field.
NotificationQueue::QueuedNotificationEntry::QueuedNotificationEntry(const Notification& notification, int32_t badges)
    : id(notification.m_Id),
      header(notification.m_Header),
      message(notification.m_Body),
      delay(notification.m_Delay),
      badges(badges),
      priority(notification.m_Priority),
      repeat(notification.m_Repeat),
      reschedulable(notification.m_Reschedulable),
      ledColor(notification.m_Color.ToColor()) {}

void NotificationQueue::Init(engine::Color32 notificationColor, const std::string& channelName,
                             const std::string& channelDesc, bool showLogs, Delegate<void()> scheduler) {
    engine::Log::Info("NotificationQueue: Initializing");
    m_Scheduler = std::move(scheduler);
    m_ShowLogs = showLogs;
    m_NotificationColor = notificationColor;
    m_Notifier->Init(notificationColor, channelName, channelDesc, showLogs);
    // Clears what an earlier run may have left with the platform, so the new run starts with none
    // pending.
    m_Notifier->CancelAllNotifications();
}

void NotificationQueue::QueueNotification(const Notification& notif, int32_t badges) {
    if (const auto* entry = FindValue(m_NotificationsToQueue, notif.m_Id)) {
        // Logged before the assignment, because the line quotes the old delay as well as the new
        // one.
        Gather(Concat("NotificationQueue Replacing notification with id: ", notif.m_Id, " in queue to trigger in ",
                      notif.m_Delay, " instead of in ", (*entry)->delay));
        (*entry)->delay = notif.m_Delay;
        return;
    }
    Gather(Concat("NotificationQueue Adding notification with id: ", notif.m_Id, " to queue to trigger in ",
                  notif.m_Delay));
    m_NotificationsToQueue.emplace(notif.m_Id, New<QueuedNotificationEntry>(notif, badges));
}

void NotificationQueue::CancelNotification(const std::string& id) {
    if (!NotificationIsScheduled(id)) return;
    Gather("Canceling notification with id: " + id);
    DeQueueNotification(id);
}

void NotificationQueue::CancelAllNotifications() {
    ClearNotificationDictionary();
    m_Notifier->ReInit();
    m_Notifier->CancelAllNotifications();
}

void NotificationQueue::ShowLogs() {
    std::string text;
    // The exchange empties the list even when the text is not written.
    for (const std::string& line : std::exchange(m_Logs, {})) text += line + ". ";
    if (m_ShowLogs) engine::Log::Info(text);
}

void NotificationQueue::OnApplicationFocus(bool focused) {
    // Only a change of state gets through. The state starts as true, so a first gain of focus does
    // nothing, and a quit that follows a loss of focus is ignored.
    if (std::exchange(m_FocusState, focused) == focused) return;
    if (focused) {
        CancelAllNotifications();
    } else {
        ScheduleNotificationsOnCloseOrFocusLost();
    }
}

void NotificationQueue::ScheduleNotificationsOnCloseOrFocusLost() {
    // Has to run before the loop, so that the entries it queues are sent in this same pass.
    if (m_Scheduler) m_Scheduler();
    for (const auto& [id, entry] : m_NotificationsToQueue) {
        // Entries with a zero or negative delay are skipped but stay in the map.
        if (entry->delay > 0) Send(*entry);
    }
}

void NotificationQueue::Send(const QueuedNotificationEntry& entry) {
    // Serves the log line only; the notifier is given the delay in seconds, not this time.
    const DateTime time = DeviceLocalNow().AddSeconds(entry.delay);
    Gather(Concat("NotificationQueue: Notification with id \"", entry.id, "\" scheduled at ", time.ToString("T"),
                  " on ", time.ToString("dddd, dd MMMM yyyy"), "."));
    const int64_t seconds = engine::ToInt64(entry.delay);
    if (entry.repeat) {
        m_Notifier->SendRepeatingNotification(entry.id, entry.header, entry.message, seconds, 0, entry.badges,
                                              entry.ledColor);
    } else {
        m_Notifier->SendNotification(entry.id, entry.header, entry.message, seconds, entry.badges, entry.ledColor);
    }
}

void NotificationQueue::Gather(std::string line) {
    if (m_ShowLogs) m_Logs.push_back(std::move(line));
}
