#pragma once

#include <array>
#include <string_view>

#include "data/tables/data_table.h"
#include "engine/base/date_time.h"

/// One day of a login calendar: the reward that the day gives, and whether an ad doubles it.
class CalendarData : public DataBin, public virtual IDataValidate {
    QUOR_TYPE(CalendarData);

public:
    const std::string& CalendarID() const { return ID(); }
    /// Counted from 1 within the calendar.
    int Days() const { return m_Days; }
    const std::string& MonthlyGroup() const { return m_MonthGroupID; }
    const std::string& DispenserID() const { return m_DispenserID; }
    bool UseHighlightFX() const { return m_HighlightFX; }
    const std::string& Cost() const { return m_Cost; }
    bool IsMonthlyOffer() const { return m_MonthlyOffer; }
    /// The day's key names an ad placement, so a second claim follows the day's claim for watching an ad.
    bool AdWatchOffered() const;

    std::string OnDataValidate() override;

private:
    int m_Days = -1;
    std::string m_MonthGroupID;
    std::string m_DispenserID;
    std::string m_AdKeyID;
    bool m_HighlightFX = false;
    std::string m_Cost;
    bool m_MonthlyOffer = false;
};

class CalendarDB : public DataBaseBin<CalendarDB, CalendarData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// When a calendar runs, as the designers planned it. The server sends the start and end that count.
class CalendarScheduling : public DataBin {
    QUOR_TYPE(CalendarScheduling);

public:
    /// Both parse on every call, and throw `FormatException` for a text that is no date and time.
    DateTime StartDate() const;
    DateTime EndDate() const;

private:
    std::string m_StartDate;
    std::string m_EndDate;
};

class CalendarSchedulingDB : public DataBaseBin<CalendarSchedulingDB, CalendarScheduling> {};

/// A calendar that runs without an end.
class UnschduledCalendar : public DataBin {
    QUOR_TYPE(UnschduledCalendar);

public:
    const std::string& CalendarMonthGroupID() const { return m_CalendarMonthGroupID; }

private:
    std::string m_CalendarMonthGroupID;
};

class UnscheduledCalendarDB : public DataBaseBin<UnscheduledCalendarDB, UnschduledCalendar>,
                              public virtual IDataValidate {
public:
    static constexpr std::array<std::string_view, 2> VALIDATE_UNSCHEDULED_CALENDAR__IDS_EXIST{"7DaysCalendar",
                                                                                              "14DaysCalendar"};

    static bool IsUnscheduledCalendar(std::string_view monthGroupID);
    static bool ContainsCalendarMonthGroupID(std::string_view id);

    std::string OnDataValidate() override;
};
