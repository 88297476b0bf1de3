#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/tables/data_table.h"
#include "engine/base/date_time.h"
#include "liveops/events/event_state.h"

class KeyData;

/// What both schedule tables share: the event's looks and up to three components or component sets.
class EventScheduleBaseData : public DataBin,
                              public virtual ISchedulableEvent,
                              public virtual IDataPostImport,
                              public virtual IDataValidate {
    QUOR_TYPE(EventScheduleBaseData);

public:
    const std::string& ID() const override { return m_ID; }
    const std::string& VisDataID() const { return m_VisData; }
    bool Hidden() const { return m_Hidden; }
    /// The components of the three entries, sets expanded in set order; repeats are kept.
    const std::vector<std::string>& Components() const { return m_ComponentIDs; }
    void AddKeyDependencies(std::vector<std::string>& keyIDs) const override;
    void OnDataPostImport() override;
    std::string OnDataValidate() override;

private:
    std::string m_VisData;
    bool m_Hidden = false;
    std::string m_ComponentID01;
    std::string m_ComponentID02;
    std::string m_ComponentID03;
    std::vector<std::string> m_ComponentIDs;
};

/// An event that runs for everyone between four moments, written in one of three zones.
class EventScheduleData : public EventScheduleBaseData {
    QUOR_TYPE(EventScheduleData);

public:
    enum class TimeZone { UTC = 0, Van = 1, Ldn = 2 };

    /// The zones' IDs in the time-zone database.
    static constexpr const char* LondonZoneID = "Europe/London";
    static constexpr const char* VancouverZoneID = "America/Vancouver";

    const std::string& PreStartUTC() const { return m_PreStartUTC; }
    const std::string& StartTimeUTC() const { return m_StartTimeUTC; }
    const std::string& EndTimeUTC() const { return m_EndTimeUTC; }
    const std::string& PostEndUTC() const { return m_PostEndUTC; }
    const std::string& StartTimeAnalytics() const { return m_StartTimeAnalytics; }
    const std::string& EndTimeAnalytics() const { return m_EndTimeAnalytics; }
    const std::string& PreStartTimeAnalytics() const { return m_PreStartTimeAnalytics; }
    const std::string& PostEndTimeAnalytics() const { return m_PostEndTimeAnalytics; }
    EventTiming GetTiming() const;

    /// "2021-05-01T16:00:00+00:00".
    static std::string DateTimeToString(DateTime moment);
    /// "2021-05-01T16:00:00.000Z".
    static std::string DateTimeToAnalyticsString(DateTime moment);
    /// The UTC moment of a reading of the zone's clocks. Throws `ArgumentException` when the database lacks the zone.
    static DateTime LocalizedDateTime(DateTime local, TimeZone zone);
    /// The UTC moment of a day and a time of day written in the zone; none when either text does not read.
    static std::optional<DateTime> ReadUtc(TimeZone zone, const std::string& date, const std::string& timeOfDay);
    /// The same for a date and time in one text.
    static std::optional<DateTime> ReadUtc(TimeZone zone, const std::string& dateTime);

    void OnDataPostImport() override;
    std::string OnDataValidate() override;

private:
    static void WriteMoment(const std::optional<DateTime>& moment, std::string& utc, std::string& analytics);

    TimeZone m_TimeZone = TimeZone::UTC;
    std::string m_PreStart;
    std::string m_StartDateTime;
    std::string m_StartTimeSpan;
    std::string m_EndDateTime;
    std::string m_EndTimeSpan;
    std::string m_PostEnd;
    std::string m_PreStartUTC;
    std::string m_StartTimeUTC;
    std::string m_EndTimeUTC;
    std::string m_PostEndUTC;
    std::string m_StartTimeAnalytics;
    std::string m_EndTimeAnalytics;
    std::string m_PreStartTimeAnalytics;
    std::string m_PostEndTimeAnalytics;
};

/// An event that starts for one player when its trigger holds, and is done once the player holds its completion key.
/// The game server evaluates the trigger and the durations; the device only holds, checks and exports the row.
class EventSchedulePersonalData : public EventScheduleBaseData {
    QUOR_TYPE(EventSchedulePersonalData);

public:
    const std::string& EventCompleteKey() const { return m_EventCompleteKey; }
    const std::string& EventSchedulePersonalTrgID() const { return m_EventSchedulePersonalTrgID; }
    bool HideScheduledEvents() const { return m_HideScheduledEvents; }
    int32_t PreDuration() const { return m_PreDuration; }
    int32_t MainDuration() const { return m_MainDuration; }
    int32_t PostDuration() const { return m_PostDuration; }
    const std::string& SkipKeys() const { return m_SkipKeys; }
    int32_t Version() const { return m_Version; }
    bool TryGetEventCompleteKey(Ref<KeyData>& key) const;
    /// The trigger row exists and is of kind `Cheat`.
    bool IsCheatType() const;
    std::string OnDataValidate() override;

private:
    std::string m_EventCompleteKey;
    std::string m_EventSchedulePersonalTrgID;
    bool m_HideScheduledEvents = false;
    int32_t m_PreDuration = 0;
    int32_t m_MainDuration = 0;
    int32_t m_PostDuration = 0;
    std::string m_SkipKeys;
    int32_t m_Version = 0;
};

class EventScheduleDB : public DataBaseBin<EventScheduleDB, EventScheduleData>, public virtual IDataValidate {
public:
    std::string OnDataValidate() override;
    void AddValidationDependencies(TypeList& dependencies) override;
};

class EventSchedulePersonalDB : public DataBaseBin<EventSchedulePersonalDB, EventSchedulePersonalData>,
                                public virtual IDataValidate {
public:
    std::string OnDataValidate() override;
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// A trigger of personal events; its kind comes from the "Type" column. The server evaluates it.
class EventSchedulePersonalTrgData : public DataBin, public virtual IDataGeneric {
    QUOR_TYPE(EventSchedulePersonalTrgData);

public:
    enum class Condition { Equal = 0, GreaterThanEqual = 1, GreaterThan = 2, LesserThan = 3, LesserThanEqual = 4 };

    const engine::Type* TypeNameToClassName(const std::string& type, const std::string& sheet) const override;
};

#define QUOR_EVENT_TRIGGER(Kind, Body)                                                \
    class EventSchedulePersonalTrgData_##Kind : public EventSchedulePersonalTrgData { \
        QUOR_TYPE(EventSchedulePersonalTrgData_##Kind);                               \
        Body                                                                          \
    };

QUOR_EVENT_TRIGGER(AlwaysTrue, bool m_Variable01 = true;)
QUOR_EVENT_TRIGGER(AlwaysFalse, bool m_Variable01 = false;)
QUOR_EVENT_TRIGGER(And, std::string m_Variable01; std::string m_Variable02; std::string m_Variable03;
                   std::string m_Variable04; std::string m_Variable05;)
QUOR_EVENT_TRIGGER(Or, std::string m_Variable01; std::string m_Variable02; std::string m_Variable03;
                   std::string m_Variable04; std::string m_Variable05;)
QUOR_EVENT_TRIGGER(KeyCount, Condition m_Variable01 = Condition::Equal; int32_t m_Variable02 = 0;
                   std::string m_Variable03;)
QUOR_EVENT_TRIGGER(CampaignComplete, Condition m_Variable01 = Condition::Equal; int32_t m_Variable02 = 0;)
QUOR_EVENT_TRIGGER(TimeSinceInstall, Condition m_Variable01 = Condition::Equal; int32_t m_Variable02 = 0;)
QUOR_EVENT_TRIGGER(TimeSincePurchase, Condition m_Variable01 = Condition::Equal; int32_t m_Variable02 = 0;)
QUOR_EVENT_TRIGGER(RealMoneySpent, std::string m_Variable01;)
QUOR_EVENT_TRIGGER(IsTavorin, bool m_Variable01 = false;)
QUOR_EVENT_TRIGGER(Cheat, )

#undef QUOR_EVENT_TRIGGER

class EventSchedulePersonalTrgDB : public DataBaseBin<EventSchedulePersonalTrgDB, EventSchedulePersonalTrgData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};
