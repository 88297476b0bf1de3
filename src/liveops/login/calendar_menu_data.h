#pragma once

#include <cstdint>
#include <string>

#include "ui/menus/menu_data.h"

/// What the calendar menu opens with: the calendar's month group and when it ends.
class CalendarMenuData : public IMenuData {
public:
    CalendarMenuData(std::string monthGroupID, int64_t endTime)
        : MonthGroupID(std::move(monthGroupID)), EndTime(endTime) {}

    const std::string MonthGroupID;
    /// Seconds since 1970; 0 for none.
    const int64_t EndTime;
};
