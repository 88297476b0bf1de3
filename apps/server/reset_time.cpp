/*
 * Reads from a tunable when the game's day turns, and numbers days by it: `DayOf` takes what
 * `ResetSeconds` returns.
 */
#include "apps/server/reset_time.h"

#include "apps/server/errors.h"
#include "apps/server/tables.h"
#include "engine/base/date_time.h"
#include "engine/base/format.h"

namespace server {

int64_t ResetSeconds(const Tables& tables) {
    const engine::Json* tunable = tables.Find("GlobalTunableData", "TasksResetTime");
    if (!tunable) return 0;
    const std::string& text = tunable->At("StringValue").AsString();
    if (engine::DateTime time; engine::DateTime::TryParse(text, time)) {
        return static_cast<int64_t>(time.TimeOfDay().TotalSeconds());
    }
    if (engine::TimeSpan span; engine::TimeSpan::TryParse(text, span)) {
        // Brings a longer span back within one day: 30 hours are 108000 seconds, which leave
        // 21600.
        return static_cast<int64_t>(span.TotalSeconds()) % SecondsPerDay;
    }
    throw Refusal(Concat("TasksResetTime '", text, "' is not a time of day"));
}

int64_t DayOf(int64_t seconds, int64_t resetSeconds) {
    const int64_t since = seconds - resetSeconds;
    // Division rounds toward zero, so times before the first reset need one day less. With a reset
    // at 3600, moment 0 gives -3600, a quotient of 0 and thus day -1.
    return since / SecondsPerDay - (since % SecondsPerDay != 0 && since < 0 ? 1 : 0);
}

} // namespace server
