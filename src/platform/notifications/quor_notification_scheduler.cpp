/*
 * Decides which reminders a player should get and queues them through the notification manager.
 * ScheduleAll splits players by account age, and each group runs its own list of checks against
 * the store, login calendar, features and events. A check that passes names a notification and a
 * delay in minutes, and ScheduleNotification turns that into a queued wish in seconds, after the
 * channel, enabled and daily limit tests. The order of the checks matters, because wishes already
 * in the queue count against later ones and some checks end the list when they succeed.
 */
#include "platform/notifications/quor_notification_scheduler.h"

#include "account/account_progress.h"
#include "account/quor_account.h"
#include "app/states/game_state_manager.h"
#include "core/build_config.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "data/values/global_tunables.h"
#include "engine/base/log.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "items/generators/account_item_generator.h"
#include "items/keys/currency_data.h"
#include "liveops/dash/account_dash.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_challenges.h"
#include "liveops/features/feature_manager.h"
#include "liveops/login/daily_login_reward_manager.h"
#include "platform/notifications/notification_data.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "store/purchases/account_store.h"
#include "store/tables/store_item_data.h"

QUOR_REGISTER(QuorNotificationScheduler) {
    // Made with the notification manager's start.
    type.Mark(engine::MadeByCode{});
}

namespace {

constexpr const char* LogTag = "[QuorNotificationScheduler] ";
// Account ages of 0 to 6 days count as new; day 7 is the first of a returning player.
constexpr int NewPlayerDays = 7;
constexpr double MinutesPerHour = 60;
// The schedule methods give their delays in minutes; only ScheduleNotification converts them to
// seconds.
constexpr double MinutesPerDay = 24 * MinutesPerHour;
constexpr int MaxNotificationsPerDay = 2;

/// Whether the player has finished a chapter, and is in the middle of none.
bool IsBetweenChapters() {
    // Keeps a tiny rounding remainder from counting as a chapter in progress.
    constexpr float Untouched = 0.00001f;
    const auto progress = QuorAccount::Progress();
    bool anyComplete = false;
    for (const Ref<CampaignData>& campaign : CampaignDB::GetValues()) {
        const Ref<ChapterData> chapter = campaign->Chapter();
        if (!chapter) continue;
        const float completion = progress->GetChapterCompletePercentage(*chapter);
        // One chapter part way through settles the answer, whatever the others say: 0.4 ends here,
        // while 0 and 1 go on to the next campaign.
        if (completion > Untouched && completion < 1) return false;
        anyComplete = anyComplete || progress->IsChapterComplete(*chapter);
    }
    // False for a player who has finished nothing yet, even though no chapter is in progress.
    return anyComplete;
}

// Null when the table has no such row; the callers check for it and log the missing ID.
Ref<StoreItemData> FindStoreItem(const char* id) {
    Ref<StoreItemData> item;
    return StoreItemDB::TryGet(id, item) ? item : nullptr;
}

} // namespace

void QuorNotificationScheduler::Install() {
    const auto manager = NotificationManager::Instance();
    // Checked before the scene object is made, so a repeated call does not leave a second
    // scheduler behind.
    if (manager->IsInited()) return;
    const Ref<engine::SceneObject> object = engine::SceneObject::Create("QuorNotificationScheduler");
    // The manager keeps a reference to the component on this object, so the object has to outlive
    // scene changes.
    engine::KeepAcrossScenes(object);
    manager->Init(Color::Blue, GlobalTunableDB::NotificationRestrictedStart(),
                  GlobalTunableDB::NotificationRestrictedEnd(), GlobalTunableDB::NotificationGap(),
                  GlobalTunableDB::NotificationChannelName(), GlobalTunableDB::NotificationChannelDesc(),
                  object->AddComponent<QuorNotificationScheduler>(), !QuorDebugOptions::BackgroundAppInEditor.IsSet());
}

void QuorNotificationScheduler::ScheduleAll() {
    if (!GameStateManager::IsInGame()) return;
    if (QuorAccount::User()->DaysSinceAccountCreation() >= NewPlayerDays) {
        ScheduleReturningPlayerNotifications();
    } else {
        ScheduleNewPlayerNotifications();
    }
    NotificationManager::Instance()->ShowNotificationQueueLogs();
}

// The discovery wish stands alone. Of the two chests and the coins, the first that is due ends the
// list, so the player hears of one of them at most.
void QuorNotificationScheduler::ScheduleNewPlayerNotifications() {
    ScheduleDailyDiscoveryNotification(true);
    if (ScheduleFreeChestNotification(FindStoreItem(StoreItemData::DailyFreeChestID), true)) return;
    if (ScheduleFreeChestNotification(FindStoreItem(StoreItemData::DailyAdChestID), true)) return;
    ScheduleHourlyFreeCoinsNotification(true);
}

// The first four wishes are independent of each other and come first, so they take their places
// under the daily limit before the store ones. The rest is a chain of fallbacks: energy is
// considered only when neither chest nor the coins were due.
void QuorNotificationScheduler::ScheduleReturningPlayerNotifications() {
    ScheduleReturnNotification();
    ScheduleNextChapterNotStartedNotification();
    ScheduleLoginRewardNotification();
    ScheduleDailyDashNotification();
    if (ScheduleFreeChestNotification(FindStoreItem(StoreItemData::DailyAdChestID), false)) return;
    if (ScheduleFreeChestNotification(FindStoreItem(StoreItemData::DailyFreeChestID), false)) return;
    if (ScheduleHourlyFreeCoinsNotification(false)) return;
    ScheduleEnergyNotification();
}

void QuorNotificationScheduler::ScheduleReturnNotification() {
    ScheduleNotification(NotificationDB::ComeBackID, 4 * MinutesPerDay);
}

void QuorNotificationScheduler::ScheduleNextChapterNotStartedNotification() {
    if (IsBetweenChapters()) ScheduleNotification(NotificationDB::NextChapterNotStartedID, 3 * MinutesPerDay);
}

void QuorNotificationScheduler::ScheduleLoginRewardNotification() {
    const auto calendar = Director::Get<DailyLoginRewardManager>();
    if (!calendar) return;
    // Either kind of reward is enough: days still to come in the calendar, or rewards earned but
    // not yet collected.
    if (calendar->HasRewardsRemaining() || calendar->HasUnclaimedRewards()) {
        ScheduleNotification(NotificationDB::LoginRewardID, 2 * MinutesPerDay);
        return;
    }
    ShowLog(LogLevel::Warning, "player has no login rewards remaining for current calendar.");
    ShowLog(LogLevel::Warning, "player has no unclaimed login rewards for current calendar.");
}

void QuorNotificationScheduler::ScheduleWeeklyDashCompleteNotification() {
    const auto dash = Director::Get<AccountDash>();
    if (dash && dash->GetCurrentWeeklyTimeRemaining() > 86400) {
        ScheduleNotification(NotificationDB::WeeklyDashCompleteID, MinutesPerDay);
    }
}

void QuorNotificationScheduler::ScheduleDailyDiscoveryNotification(bool isNewPlayer) {
    const Ref<AccountEvents> events = Director::Get<AccountEvents>();
    if (!isNewPlayer || !events || !events->ControllersExist<EventComponentChallengesController>()) return;
    for (const auto& challenges : events->GetControllers<EventComponentChallengesController>(EventPhase::Main)) {
        // The first controller with a challenge in progress is enough. Going on after it would
        // queue one wish for each such controller, as every wish gets its own ID.
        if (challenges->GetInProgressChallenges().empty()) continue;
        ScheduleNotification(NotificationDB::DailyDiscoveryID, MinutesPerDay);
        return;
    }
}

void QuorNotificationScheduler::ScheduleDailyDashNotification() {
    if (FeatureManager::Instance()->IsUnlocked(FeatureTokenData::DailyDash())) {
        ScheduleNotification(NotificationDB::DailyDashID, MinutesPerDay);
    } else {
        ShowLog(LogLevel::Warning, "Daily Dash feature is not unlocked.");
    }
}

// True means that the chest was due, not that its wish was queued: a disabled channel or a full
// day still ends the caller's chain. Both kinds of chest use the same notification.
bool QuorNotificationScheduler::ScheduleFreeChestNotification(const Ref<StoreItemData>& chest, bool isNewPlayer) {
    // A missing store is logged as an error only outside the editor.
    const Ref<AccountStore> store = AvailableStore(!Core::BuildConfig::Current().IsEditor);
    if (!store) return false;
    if (!chest) {
        ShowLog(LogLevel::Error, Concat("Can't find free chest ID: '", StoreItemData::DailyFreeChestID, "'!"));
        return false;
    }
    const std::optional<double> minutes = RemainingMinutes(*store, *chest, "Free Chest");
    const double delay = isNewPlayer ? 2 * MinutesPerDay : 8 * MinutesPerHour;
    // The chest must be ready before the notification would appear. For a returning player the
    // delay is 480 minutes: with 300 left the wish is made for 480, not for 300, and with 480 left
    // there is none.
    if (!minutes || *minutes >= delay) return false;
    ScheduleNotification(NotificationDB::FreeChestID, delay);
    if (!isNewPlayer) {
        // Follow-up reminders about the coins at 28, 52 and 76 hours, each a day after the one
        // before.
        for (const double later : {1680.0, 3120.0, 4560.0}) ScheduleSecondaryFreeCoinsNotification(later);
    }
    return true;
}

// Follows the same rule as the chests: the coins must be ready before a delay of 480 minutes, or
// 2880 for a new player, and the result tells the caller whether to stop.
bool QuorNotificationScheduler::ScheduleHourlyFreeCoinsNotification(bool isNewPlayer) {
    const std::optional<double> minutes = CoinsRemainingMinutes();
    const double delay = isNewPlayer ? 2 * MinutesPerDay : 8 * MinutesPerHour;
    if (!minutes || *minutes >= delay) return false;
    ScheduleNotification(NotificationDB::HourlyCoinsID, delay);
    return true;
}

void QuorNotificationScheduler::ScheduleSecondaryFreeCoinsNotification(double minutes) {
    const std::optional<double> remaining = CoinsRemainingMinutes();
    // Reminds only if the coins will be ready by then. With 2000 minutes left, the reminder at
    // 1680 is skipped while those at 3120 and 4560 are made.
    if (remaining && minutes > *remaining) ScheduleNotification(NotificationDB::HourlyCoinsID, minutes);
}

void QuorNotificationScheduler::ScheduleMaterialPackNotification() {
    const Ref<AccountStore> store = AvailableStore(true);
    if (!store) return;
    const Ref<StoreItemData> pack = FindStoreItem(StoreItemData::MaterialPackID);
    if (!pack) {
        ShowLog(LogLevel::Error, Concat("Can't find Material Pack ID: '", StoreItemData::MaterialPackID, "'!"));
        return;
    }
    if (!store->IsItemPurchasable(*pack)) {
        ShowLog("Can't purchase Material Pack, not scheduling notification");
        return;
    }
    if (const std::optional<double> minutes = RemainingMinutes(*store, *pack, "Material Pack"))
        ScheduleNotification(NotificationDB::MaterialPackID, *minutes);
}

// Empty when the store is unavailable, the item is missing or cannot be bought, or its time is
// unknown. Callers treat all of these alike and make no wish.
std::optional<double> QuorNotificationScheduler::CoinsRemainingMinutes() {
    const Ref<AccountStore> store = AvailableStore(true);
    if (!store) return std::nullopt;
    const Ref<StoreItemData> coins = FindStoreItem(StoreItemData::HourlyFreeCoinsID);
    if (!coins) {
        ShowLog(LogLevel::Error, Concat("Can't find Hourly Coins ID: '", StoreItemData::HourlyFreeCoinsID, "'!"));
        return std::nullopt;
    }
    if (!store->IsItemPurchasable(*coins)) {
        ShowLog("Can't purchase Hourly Coins, not scheduling notification");
        return std::nullopt;
    }
    return RemainingMinutes(*store, *coins, "Hourly Coins");
}

// Also null when the store exists but is not available, so callers need only one test. The flag
// decides just whether that is logged.
Ref<AccountStore> QuorNotificationScheduler::AvailableStore(bool complain) {
    const Ref<AccountStore> store = Director::Get<AccountStore>();
    if (store && store->IsAvailable()) return store;
    if (complain) ShowLog(LogLevel::Error, "AccountStore isn't available for some reason?");
    return nullptr;
}

std::optional<double> QuorNotificationScheduler::RemainingMinutes(const AccountStore& store, const StoreItemData& item,
                                                                  std::string_view name) {
    TimeSpan remaining;
    if (store.TryGetRemainingScheduledTime(item, remaining)) return remaining.TotalMinutes();
    ShowLog(LogLevel::Error, Concat("Can't find remaining time until ", name, ", not scheduling notification"));
    return std::nullopt;
}

void QuorNotificationScheduler::ScheduleEnergyNotification() {
    const auto generators = Director::Get<AccountItemGenerator>();
    if (!generators) {
        ShowLog(LogLevel::Error, "AccountItemGenerator does not exist?");
        return;
    }
    Ref<ItemGeneratorData> row;
    if (!ItemGeneratorDB::TryGetForItem(CurrencyData::EnergyID, row)) {
        ShowLog(LogLevel::Error, Concat("Can't find item generator for '", CurrencyData::EnergyID, "'"));
        return;
    }
    int64_t seconds = 0;
    // The time to full acts only as a gate. Its value is not used, and the delay is a fixed 480
    // minutes.
    if (generators->TryGetRemainingTimeToFull(row->ID(), seconds))
        ScheduleNotification(NotificationDB::EnergyMaxID, 8 * MinutesPerHour);
}

void QuorNotificationScheduler::ScheduleNotification(const std::string& notificationID, double timeRemainingMin) {
    const auto manager = Director::Get<NotificationManager>();
    if (!manager) return;
    Ref<NotificationData> row;
    if (!NotificationDB::TryGet(notificationID, row)) {
        ShowLog(LogLevel::Error, Concat("Unable to retrieve notification data with ID: '", notificationID, "'."));
        return;
    }
    // The player's choice for the channel is respected before anything is built or counted.
    if (!manager->GetChannelState(row->Channel())) {
        ShowLog(
            Concat("skipping scheduling notification ", notificationID, " because the user has disabled the channel"));
        return;
    }
    if (!row->Enabled()) return;

    // Raises short delays to the tunable minimum; longer ones pass unchanged.
    const double minutes = std::max<double>(timeRemainingMin, GlobalTunableDB::NotificationMinDelay());
    const bool speedUp = QuorDebugOptions::NotificationSpeedUp.IsSet();
    Notification notification{
        .m_Id = Concat(notificationID, ++m_UID),
        .m_Header = row->LocalizedTitle(),
        .m_Body = row->LocalizedBody(),
        .m_Delay = speedUp ? minutes : minutes * 60,
        .m_Priority = row->Priority(),
        .m_Reschedulable = true,
        .m_Color = Color::Blue,
    };
    // Speed-up skips the daily limit. It also logs before queueing, so the line shows the
    // requested delay; the other branch logs afterwards and shows the delay that the manager
    // settled on, which is not positive if the wish was dropped.
    if (speedUp) {
        LogNotification(notification);
        manager->QueueNotification(notification, true);
    } else if (ValidateNotificationTiming(notification.m_Delay)) {
        manager->QueueNotification(notification, true);
        LogNotification(notification);
    }
}

// Counts queued entries in a 24-hour window around the requested delay, before the manager may
// move it. All values are seconds from now. At 10:00 local time, 36000 seconds into the day, a
// delay of 172800 gives a window from 136800 to 223200; both ends are exclusive. With one entry
// inside the wish passes, with two it is refused.
bool QuorNotificationScheduler::ValidateNotificationTiming(double delaySeconds) {
    const double start = delaySeconds - std::floor(DeviceLocalNow().TimeOfDay().TotalSeconds());
    const double end = start + MinutesPerDay * 60;
    const auto isInWindow = [&](const auto& queued) {
        return queued.second->delay > start && queued.second->delay < end;
    };
    const auto& entries = NotificationManager::Instance()->QueuedNotifications();
    return std::count_if(entries.begin(), entries.end(), isInWindow) < MaxNotificationsPerDay;
}

void QuorNotificationScheduler::LogNotification(const Notification& notification) {
    // The division assumes seconds, so 28800 is shown as 8 hours.
    ShowLog(Concat("Scheduling notification for ", notification.m_Id, " in ", notification.m_Delay / 3600, " hours."));
}

void QuorNotificationScheduler::ShowLog(LogLevel level, const std::string& msg) {
    // This debug option silences every level, errors included. Install also uses it to turn off
    // the manager's own logs.
    if (QuorDebugOptions::BackgroundAppInEditor.IsSet()) return;
    switch (level) {
        case LogLevel::Default: engine::Log::Info(LogTag + msg); break;
        case LogLevel::Warning: engine::Log::Warning(LogTag + msg); break;
        case LogLevel::Error: engine::Log::Error(LogTag + msg); break;
    }
}
