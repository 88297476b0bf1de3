#pragma once

#include "platform/notifications/notification_manager.h"

/// The game's rules for which local notifications it wants, and when. Each rule stands alone.
class QuorNotificationScheduler : public BaseScheduler {
public:
    enum class LogLevel { Default, Warning, Error };

    /// Makes the lasting scheduler and initialises the manager from the tunables, unless that was done.
    static void Install();
    /// False when two queued notifications already lie in this one's window of 24 hours.
    static bool ValidateNotificationTiming(double delaySeconds);

    void ScheduleAll() override;
    /// Queues a row of the table, no sooner than the minimum delay.
    void ScheduleNotification(const std::string& notificationID, double timeRemainingMin);
    /// A day ahead, while the current dash week has more than a day left.
    void ScheduleWeeklyDashCompleteNotification();

private:
    void ScheduleReturningPlayerNotifications();
    void ScheduleReturnNotification();
    void ScheduleNextChapterNotStartedNotification();
    void ScheduleLoginRewardNotification();
    void ScheduleDailyDashNotification();
    void ScheduleEnergyNotification();
    // TODO(store): ScheduleMaterialPackNotification, which ScheduleAll does not call.

    static void LogNotification(const Notification& notification);
    static void ShowLog(LogLevel level, const std::string& msg);
    static void ShowLog(const std::string& msg) { ShowLog(LogLevel::Default, msg); }

    /// Makes each notification's ID unique in the run.
    int32_t m_UID = 0;
};
