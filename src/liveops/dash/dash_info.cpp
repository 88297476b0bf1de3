/*
 * Maps the server's snake_case dash keys to the fields of DashInfo, and computes the progress
 * fractions and the copy of a week.
 */
#include "liveops/dash/dash_info.h"

#include "engine/base/exception.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(DashInfo::DailyInfo::ProgressInfo) {
    QUOR_FIELD(Progress).Key("progress");
    QUOR_FIELD(Target).Key("target");
    QUOR_FIELD(Collected).Key("collected");
    QUOR_FIELD(UUID).Key("uuid");
}

QUOR_REGISTER(DashInfo::DailyInfo) {
    QUOR_FIELD(SelectedDays).Key("selected_days");
    QUOR_FIELD(CurrentDay).Key("current_day");
    QUOR_FIELD(CurrentProgress).Key("current_progress");
    QUOR_FIELD(PreviousProgress).Key("previous_progress");
    QUOR_FIELD(EndTimestamp).Key("end_timestamp");
}

QUOR_REGISTER(DashInfo::WeeklyInfo) {
    QUOR_FIELD(Progress).Key("progress");
    QUOR_FIELD(Target).Key("target");
    QUOR_FIELD(Collected).Key("collected");
    QUOR_FIELD(StartTimestamp).Key("start_timestamp");
    QUOR_FIELD(EndTimestamp).Key("end_timestamp");
    QUOR_FIELD(UUID).Key("uuid");
    // The key differs from the field's name here: "week_num" fills Number.
    QUOR_FIELD(Number).Key("week_num");
}

QUOR_REGISTER(DashInfo) {
    QUOR_FIELD(Daily).Key("daily");
    QUOR_FIELD(Weekly).Key("weekly");
    QUOR_FIELD(WeeklyPrev).Key("weekly_prev");
}

float DashInfo::DailyInfo::ProgressInfo::NormalizedProgress() const {
    // A target below 1, such as the default 0 of a missing key, gives 0 and avoids a division by
    // zero. Progress is capped first: 7 of 5 counts as 5 of 5 and gives 1.
    return Target < 1 ? 0.0f : static_cast<float>(CappedProgress()) / static_cast<float>(Target);
}

float DashInfo::WeeklyInfo::NormalizedProgress() const {
    // Progress goes in uncapped, so 30 points of 20 give 1.5; a caller that fills a bar must limit
    // the value itself.
    return Target < 1 ? 0.0f : static_cast<float>(Progress) / static_cast<float>(Target);
}

Ref<DashInfo::WeeklyInfo> DashInfo::WeeklyInfo::Clone(const Ref<WeeklyInfo>& info) {
    if (!info) throw engine::ArgumentNullException("info");
    // The copy shares nothing with its source, so a later UpdateProgress on one leaves the other
    // as it was. A field added to WeeklyInfo must be copied here too, or clones will carry its
    // default.
    const auto copy = New<WeeklyInfo>();
    copy->Progress = info->Progress;
    copy->Target = info->Target;
    copy->Collected = info->Collected;
    copy->StartTimestamp = info->StartTimestamp;
    copy->EndTimestamp = info->EndTimestamp;
    copy->UUID = info->UUID;
    copy->Number = info->Number;
    return copy;
}
