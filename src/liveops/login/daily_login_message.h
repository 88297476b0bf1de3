#pragma once

#include "core/messaging/messaging.h"
#include "liveops/login/calendar_menu_data.h"

/// What the login calendar tells the rest of the game.
struct DailyLoginMessage : Messaging<DailyLoginMessage> {
    enum class Type {
        /// A day was earned that had not been announced.
        LoginRewardAvaliable = 0,
        /// The first login of a login day.
        DailyLogin = 1,
        /// New calendar information, for the calendar menu.
        RefreshCalendarState = 2,
    };

    struct RefreshCalendarState : IMessageData {
        Ref<CalendarMenuData> DailyLoginMenuData;
    };
};
