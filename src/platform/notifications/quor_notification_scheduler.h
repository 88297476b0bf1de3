#pragma once

#include <optional>
#include <string_view>

#include "platform/notifications/notification_manager.h"

class AccountStore;
class StoreItemData;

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
    /// When the material pack's sale period ends, while it can be bought.
    void ScheduleMaterialPackNotification();
    /// A day ahead, for a new player, while a live event in Main has a challenge in progress.
    void ScheduleDailyDiscoveryNotification(bool isNewPlayer);

private:
    void ScheduleNewPlayerNotifications();
    void ScheduleReturningPlayerNotifications();
    void ScheduleReturnNotification();
    void ScheduleNextChapterNotStartedNotification();
    void ScheduleLoginRewardNotification();
    void ScheduleDailyDashNotification();
    void ScheduleEnergyNotification();
    /// Each is true when it queued its notification.
    bool ScheduleFreeChestNotification(const Ref<StoreItemData>& chest, bool isNewPlayer);
    bool ScheduleHourlyFreeCoinsNotification(bool isNewPlayer);
    void ScheduleSecondaryFreeCoinsNotification(double minutes);
    /// The minutes left of the hourly coins' period, while they can be bought.
    static std::optional<double> CoinsRemainingMinutes();
    /// The store once it holds the server's records; else none, with an error when `complain`.
    static Ref<AccountStore> AvailableStore(bool complain);
    static std::optional<double> RemainingMinutes(const AccountStore& store, const StoreItemData& item,
                                                  std::string_view name);

    static void LogNotification(const Notification& notification);
    static void ShowLog(LogLevel level, const std::string& msg);
    static void ShowLog(const std::string& msg) { ShowLog(LogLevel::Default, msg); }

    /// Makes each notification's ID unique in the run.
    int32_t m_UID = 0;
};
