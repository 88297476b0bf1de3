#include "liveops/login/daily_login_reward_manager.h"

#include "core/time/chrono.h"
#include "data/values/global_tunables.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"

namespace {

/// The tunable is written as a date and time, of which only the time counts, or as a time of day alone.
engine::TimeSpan ResetTimeOfDay() {
    const std::string text = GlobalTunableDB::TasksResetTime();
    if (engine::DateTime time; engine::DateTime::TryParse(text, time)) return time.TimeOfDay();
    if (engine::TimeSpan span; engine::TimeSpan::TryParse(text, span) && span >= engine::TimeSpan::Zero() &&
                               span.Ticks() < engine::TimeSpan::TicksPerDay) {
        return span;
    }
    throw engine::FormatException(Concat("TasksResetTime '", text, "' is not a time of day"));
}

} // namespace

int32_t DailyLoginRewardManager::GetCurrDay() {
    const engine::TimeSpan sinceEpoch = Chrono::UtcNow() - ResetTimeOfDay() - Chrono::Epoch();
    int64_t days = sinceEpoch.Ticks() / engine::TimeSpan::TicksPerDay;
    if (sinceEpoch.Ticks() < 0 && sinceEpoch.Ticks() % engine::TimeSpan::TicksPerDay != 0) --days;
    return static_cast<int32_t>(days) + CurrentDayCheatOffset;
}
