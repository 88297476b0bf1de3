/*
 * Defines the messages by which the dash announces new days, completed or missed challenges and
 * weeks, and refreshed info. The payloads hold references to the dash's objects and not copies, so
 * a listener sees later changes to them.
 */
#pragma once

#include "account/account_property_context.h"
#include "core/messaging/messaging.h"
#include "liveops/dash/dash_info.h"

class DashChallengeData;
class InventoryTransaction;

/// What the dash tells the menus, analytics and the account properties.
struct DashMessage : Messaging<DashMessage> {
    enum class Type {
        NewDailyDash = 0,
        DailyDashComplete = 1,
        DailyDashMissed = 2,
        WeeklyDashComplete = 3,
        WeeklyDashMissed = 4,
        DashInfoUpdated = 5,
    };

    /// One challenge of a day, with the week it counts towards.
    struct DailyData : virtual Object, IMessageData, IAccountPropertyContext {
        // The completion is left null by default, so a listener must check it before use.
        DailyData(Ref<DashChallengeData> challenge, Ref<DashInfo::DailyInfo::ProgressInfo> daily,
                  Ref<DashInfo::WeeklyInfo> weekly, Ref<InventoryTransaction> completion = {})
            : ChallengeData(std::move(challenge)),
              DailyInfo(std::move(daily)),
              WeeklyInfo(std::move(weekly)),
              CompletionTransaction(std::move(completion)) {}

        Ref<DashChallengeData> ChallengeData;
        // Despite its name, this is one challenge's progress on the day, not the whole
        // DashInfo::DailyInfo.
        Ref<DashInfo::DailyInfo::ProgressInfo> DailyInfo;
        Ref<DashInfo::WeeklyInfo> WeeklyInfo;
        /// The claim's transaction, for `DailyDashComplete` alone.
        Ref<InventoryTransaction> CompletionTransaction;
    };

    struct WeeklyData : virtual Object, IMessageData {
        explicit WeeklyData(Ref<DashInfo::WeeklyInfo> weekly) : WeeklyInfo(std::move(weekly)) {}

        Ref<DashInfo::WeeklyInfo> WeeklyInfo;
    };

    // Both flags start false and are independent: one update may bring a new day, a new week, both
    // or neither.
    struct UpdateData : IMessageData {
        bool IsNewDay = false;
        bool IsNewWeek = false;
    };
};
