/*
 * Decides when a local notification may fire, then hands it to a queue that lives on a scene
 * object of its own. QueueNotification first moves the delay out of the restricted hours, then
 * keeps a minimum gap to the entries already queued, which can postpone either side or drop the
 * new one. Init supplies the hours, the gap and the scheduler. The on/off states of the channels
 * are kept apart from this, as JSON in the player preferences.
 */
#include "platform/notifications/notification_manager.h"

#include "core/player_prefs.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/scene_object.h"

QUOR_REGISTER(NotificationManager) {
    type.Mark(PersistentDirector{});
}

namespace {

// Below zero, so it cannot be mistaken for a usable delay: QueueNotification passes on only delays
// above 0.
constexpr double Dropped = -1;
constexpr double SecondsPerHour = 3600;

} // namespace

void NotificationManager::OnCreate() {
    const Ref<engine::SceneObject> object = engine::SceneObject::Create("NotificationQueue");
    // Without this the queue's object would go away with the scene in which it was created.
    engine::KeepAcrossScenes(object);
    m_NotificationQueue = object->AddComponent<NotificationQueue>();
    // Under another prefix the stored states are different ones, so they are read again. OnDestroy
    // removes the same binding.
    PlayerPrefs::OnPrefixChanged += Bind(this, &NotificationManager::LoadChannelStates);
}

void NotificationManager::OnDestroy() {
    PlayerPrefs::OnPrefixChanged -= Bind(this, &NotificationManager::LoadChannelStates);
}

void NotificationManager::Init(engine::Color32 color, int restrictedHourStart, int restrictedHourEnd, int gap,
                               const std::string& channelName, const std::string& channelDesc,
                               const Ref<BaseScheduler>& scheduler, bool showNotificationLogs) {
    // The first call wins; a later one changes nothing, even with other hours or another
    // scheduler.
    if (std::exchange(m_IsInitialized, true)) return;
    m_Scheduler = scheduler;
    m_RestrictionStart = restrictedHourStart;
    m_RestrictionEnd = restrictedHourEnd;
    m_NotificationGap = gap;
    m_ShowLogs = showNotificationLogs;
    if (m_NotificationQueue) {
        // The scheduler has to be stored before this, as the callback is bound to it here.
        m_NotificationQueue->Init(color, channelName, channelDesc, m_ShowLogs,
                                  Bind(m_Scheduler, &BaseScheduler::ScheduleAll));
    }
    LoadChannelStates();
}

bool NotificationManager::GetChannelState(std::string_view channelID) const {
    const bool* state = FindValue(m_NotificationChannelStatus, channelID);
    // A channel with no stored state counts as switched on.
    return !state || *state;
}

void NotificationManager::SetChannelState(const std::string& channelID, bool state) {
    m_NotificationChannelStatus[channelID] = state;
    // The whole map is written each time, for example {"Store":false}.
    PlayerPrefs::SetString(PLAYERPREFS, engine::ToJson(m_NotificationChannelStatus).Dump());
}

void NotificationManager::LoadChannelStates() {
    // Cleared before reading, so that missing or unreadable settings leave the channels on and no
    // state of the former prefix remains.
    m_NotificationChannelStatus.clear();
    const std::string text = PlayerPrefs::GetString(PLAYERPREFS);
    if (text.empty()) return;

    engine::Json states;
    if (!engine::Json::TryParse(text, states) || !states.IsObject()) {
        engine::Log::Warning("[NotificationManager] The stored channel settings cannot be read.");
        return;
    }
    for (const auto& [channel, state] : states.Members()) {
        if (state.IsBool()) m_NotificationChannelStatus[channel] = state.AsBool();
    }
}

void NotificationManager::QueueNotification(Notification& notification, bool) {
    if (!m_NotificationQueue) return;
    // A reference, so the caller's notification ends up with the adjusted delay, or with Dropped.
    // A delay of 0 or less skips the checks and is not queued.
    double& delay = notification.m_Delay;
    if (delay > 0) delay = CheckRestrictedTime(delay);
    if (delay > 0)
        delay = CheckNotificationGap(notification.m_Id, delay, notification.m_Priority, notification.m_Reschedulable);
    if (delay > 0) m_NotificationQueue->QueueNotification(notification, notification.m_Badges);
}

double NotificationManager::CheckRestrictedTime(double delay) const {
    // The restricted hours run over midnight, from the start hour to the end hour. With 22 and 8,
    // a time of 23:30 moves by 8 + 24 - 23 = 9 hours to 08:30, and 03:15 moves by 5 hours to
    // 08:15. Whole hours are added, so the minutes stay; 08:00 itself is allowed and 22:00 is not.
    const int hour = DeviceLocalNow().AddSeconds(delay).Hour();
    if (hour < m_RestrictionEnd) return delay + (m_RestrictionEnd - hour) * SecondsPerHour;
    if (hour < m_RestrictionStart) return delay;
    return delay + (m_RestrictionEnd + 24 - hour) * SecondsPerHour;
}

double NotificationManager::CheckNotificationGap(const std::string& id, double delay, int32_t priority,
                                                 bool reschedule) {
    if (m_NotificationGap <= 0) return delay;
    // The gap is set in minutes, while delays are in seconds.
    const double gap = m_NotificationGap * 60.0;

    // A copy, as a nested check changes the queue.
    const NotificationQueue::Entries entries = QueuedNotifications();
    std::vector<Ref<Entry>> displaced;
    for (const auto& [entryID, entry] : entries) {
        // Entries that a nested check has removed or replaced are passed over. A distance of
        // exactly one gap is allowed, which lets a time moved by one gap pass the next check.
        if (!IsQueued(entry) || delay <= entry->delay - gap || delay >= entry->delay + gap) continue;
        // On equal priority the queued entry keeps its place.
        if (entry->priority >= priority) {
            if (!reschedule) return Dropped;
            // With a gap of 30 minutes and an entry at 3600 seconds, a wish for 4000 moves to
            // 5400. The new time may clash with another entry, so the whole queue is checked
            // again; the delay grows with each such move, so the search moves only forward.
            delay = CheckNotificationGap(id, entry->delay + gap, priority, true);
            // Scanning on could take the verdict for a time, and revive the wish.
            if (delay == Dropped) return Dropped;
        } else {
            // An entry that may not be moved holds its place even against a higher priority.
            if (!entry->reschedulable) return Dropped;
            // The copied map shares its entries with the queue, so this changes the queued entry
            // itself.
            entry->delay += gap;
            displaced.push_back(entry);
        }
    }
    // Requeueing changes the queue, so it waits until the scan is over. An entry that an earlier
    // pass has already replaced is left out.
    for (const Ref<Entry>& entry : displaced) {
        if (IsQueued(entry)) Requeue(*entry);
    }
    return delay;
}

bool NotificationManager::IsQueued(const Ref<Entry>& entry) const {
    const auto* queued = FindValue(QueuedNotifications(), entry->id);
    // The ID alone is not enough, since a new entry may have taken it; the reference must be the
    // same too.
    return queued && *queued == entry;
}

void NotificationManager::Requeue(const Entry& entry) {
    Notification moved{
        .m_Id = entry.id,
        .m_Header = entry.header,
        .m_Body = entry.message,
        .m_Delay = entry.delay,
        .m_Badges = entry.badges,
        .m_Color = entry.ledColor,
    };
    // Taken out first, or the gap check would find the notification clashing with its own old
    // entry.
    m_NotificationQueue->DeQueueNotification(moved.m_Id);
    QueueNotification(moved, false);
}

void NotificationManager::CancelNotification(const std::string& id) {
    if (m_NotificationQueue) m_NotificationQueue->CancelNotification(id);
}

void NotificationManager::CancelAllNotifications() {
    if (m_NotificationQueue) m_NotificationQueue->CancelAllNotifications();
}

const NotificationQueue::Entries& NotificationManager::QueuedNotifications() const {
    // Lets the method return a reference even without a queue. With one, the caller sees the live
    // map and must copy it before doing anything that changes the queue.
    static const NotificationQueue::Entries none;
    return m_NotificationQueue ? m_NotificationQueue->QueuedNotifications() : none;
}

void NotificationManager::ShowNotificationQueueLogs() {
    if (m_NotificationQueue) m_NotificationQueue->ShowLogs();
}

std::optional<NotificationManager::ReceivedNotification> NotificationManager::GetLastNotificationTriggered() const {
    if (!m_NotificationQueue) return std::nullopt;
    engine::Log::Info("[NotificationManager] checking notification.");
    return m_NotificationQueue->Notifier()->GetLastNotificationTriggered();
}

void NotificationManager::RegisterForPushNotifications() {
    if (m_PushNotification) m_PushNotification->RegisterForPushNotifications();
}
