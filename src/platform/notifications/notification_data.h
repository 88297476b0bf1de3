/*
 * Describes the kinds of local notification as rows of a data table. NotificationData is one row,
 * which holds localisation keys in place of finished texts, and NotificationDB finds a row by a
 * fixed ID. The translated texts are looked up at the time of the call, so they are not stored in
 * the row.
 */
#pragma once

#include "data/tables/data_table.h"

/// The texts, priority and channel of one kind of local notification.
class NotificationData : public DataBin {
    QUOR_TYPE(NotificationData);

public:
    static constexpr const char* StoreChannelID = "Store";
    static constexpr const char* DashChannelID = "Dash";
    static constexpr const char* EnergyChannelID = "Energy";

    bool Enabled() const { return m_IsEnabled; }
    // The localisation key, as is Body below; text for the player comes from LocalizedTitle and
    // LocalizedBody.
    const std::string& Title() const { return m_TitleLoc; }
    const std::string& Body() const { return m_BodyLoc; }
    std::string LocalizedTitle() const;
    std::string LocalizedBody() const;
    /// The table carries these three, but each rule of the schedule has a delay of its own.
    float Delay() const { return m_DelayMinutes; }
    // In minutes, like Delay, whereas the notification classes count in seconds.
    float RepeatDelay() const { return m_RepeatDelayMinutes; }
    int RepeatCount() const { return m_RepeatCount; }
    int Priority() const { return m_Priority; }
    // A row without a channel reports "Default", so a caller does not get an empty name. The
    // result is a copy because the fallback is not a stored string.
    std::string Channel() const { return m_Channel.empty() ? "Default" : m_Channel; }

private:
    // Private, but registered as a method, so that reflection can reach it.
    void ImportEnabled(bool enabled) { m_IsEnabled = enabled; }

    // A row that says nothing about it counts as enabled.
    bool m_IsEnabled = true;
    std::string m_TitleLoc;
    std::string m_BodyLoc;
    float m_DelayMinutes = 10;
    float m_RepeatDelayMinutes = 10;
    int m_RepeatCount = 0;
    int m_Priority = 0;
    std::string m_Channel;
};

/// The local notifications that the schedule names.
class NotificationDB : public DataBaseBin<NotificationDB, NotificationData> {
public:
    // These IDs must match those of the table's rows, since the getters below find a row by
    // nothing else. Renaming one means renaming the row too.
    static constexpr const char* ComeBackID = "Note_ComeBack";
    static constexpr const char* EnergyMaxID = "Note_EnergyMax";
    static constexpr const char* FreeChestID = "Note_FreeChest";
    static constexpr const char* HourlyCoinsID = "Note_HourlyCoins";
    static constexpr const char* MaterialPackID = "Note_MaterialPack";
    static constexpr const char* WeeklyDashCompleteID = "Note_WeeklyDashComplete";
    static constexpr const char* DailyDiscoveryID = "Note_Discoveries";
    static constexpr const char* NextChapterNotStartedID = "Note_NextChapter";
    static constexpr const char* LoginRewardID = "Note_DailyCalendar";
    static constexpr const char* DailyDashID = "Note_DailyDash";

    // Each of these getters looks its row up anew and keeps no reference of its own.
    static Ref<NotificationData> ComeBack() { return Get(ComeBackID); }
    static Ref<NotificationData> EnergyMax() { return Get(EnergyMaxID); }
    static Ref<NotificationData> FreeChest() { return Get(FreeChestID); }
    static Ref<NotificationData> HourlyCoins() { return Get(HourlyCoinsID); }
    static Ref<NotificationData> MaterialPack() { return Get(MaterialPackID); }
    static Ref<NotificationData> WeeklyDashComplete() { return Get(WeeklyDashCompleteID); }
    static Ref<NotificationData> DailyDiscovery() { return Get(DailyDiscoveryID); }
    static Ref<NotificationData> NextChapterNotStarted() { return Get(NextChapterNotStartedID); }
    static Ref<NotificationData> LoginReward() { return Get(LoginRewardID); }
    static Ref<NotificationData> DailyDash() { return Get(DailyDashID); }
};
