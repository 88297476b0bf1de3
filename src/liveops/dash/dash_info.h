#pragma once

#include <cstdint>
#include <string>

#include "engine/base/containers.h"
#include "engine/base/ref.h"

/// The dash as the server sent it, under "dash_info". Any key may be missing.
struct DashInfo : virtual Object {
    struct DailyInfo : virtual Object {
        /// One challenge's state on the current day.
        struct ProgressInfo : virtual Object {
            int32_t Progress = 0;
            int32_t Target = 0;
            bool Collected = false;
            /// This day's instance of the challenge: its breadcrumb and analytics ID.
            std::string UUID;

            int32_t CappedProgress() const { return std::min(Progress, Target); }
            float NormalizedProgress() const;
        };
        using Progresses = OrderedMap<std::string, Ref<ProgressInfo>>;

        /// Day number, as decimal text, to the ID of that day's challenge group.
        OrderedMap<std::string, std::string> SelectedDays;
        int32_t CurrentDay = 0;
        Progresses CurrentProgress;
        Progresses PreviousProgress;
        /// Seconds since 1970.
        int64_t EndTimestamp = 0;
    };

    struct WeeklyInfo : virtual Object {
        /// Overwritten on the device from the count of the week's points.
        int32_t Progress = 0;
        int32_t Target = 0;
        bool Collected = false;
        int64_t StartTimestamp = 0;
        int64_t EndTimestamp = 0;
        std::string UUID;
        int32_t Number = 0;

        /// Not capped at 1.
        float NormalizedProgress() const;
        void UpdateProgress(int32_t progress) { Progress = progress; }
        /// Throws `ArgumentNullException` naming "info" for none.
        static Ref<WeeklyInfo> Clone(const Ref<WeeklyInfo>& info);
        /// A week counts only with an ID.
        static bool IsPresent(const Ref<WeeklyInfo>& week) { return week && !week->UUID.empty(); }
    };

    Ref<DailyInfo> Daily;
    Ref<WeeklyInfo> Weekly;
    Ref<WeeklyInfo> WeeklyPrev;
};
