/*
 * Builds development requests: each constructor passes a command name to its base and adds its
 * arguments to the payload under fixed keys. The classes in `DevCommand` are guarded by
 * `Core::Util::IsRelease`, online ones at the moment of the request and offline ones through
 * `IsEnabled`. Classes that derive straight from `Online` bypass that guard. The constructors do
 * not check their arguments, so callers must pass sensible values.
 */
#include "debug/commands/dev_commands.h"

#include "core/logging/debug_util.h"
#include "core/util/util.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "items/inventory_transaction.h"

QUOR_REGISTER(QuorRPC::Command::SetDaysSinceAccountCreationResponse) {
    QUOR_FIELDS(creation_ts);
}

QUOR_REGISTER(QuorRPC::DevCommand::AddEventScheduleResponse) {
    QUOR_FIELDS(events, message);
}

QUOR_REGISTER(QuorRPC::DevCommand::ResetTaskResponse) {
    QUOR_FIELDS(tasks);
}

QUOR_REGISTER(QuorRPC::DevCommand::ByPassStoreItemsResponse) {}

QUOR_REGISTER(QuorRPC::DevCommand::UnreadReply) {}

namespace QuorRPC::Command {

std::string EventSchedule::ToString() const {
    // Prints the lengths as stored, not the added-up offsets that `AddEventScheduleRequest` sends.
    // A schedule of 0, 30, 180, 30 gives "Delay: 0, Pre: 30, Main:180, Post:30".
    return Format("Delay: {0}, Pre: {1}, Main:{2}, Post:{3}", Delay, PreDuration, MainDuration, PostDuration);
}

RemoveLoginRewardDebug::RemoveLoginRewardDebug(int32_t startDay) : Online("dev.remove_login_reward", CommandType::Dev) {
    AddToPayload("start_day", startDay);
}

SetLoginRewardCalendarDebug::SetLoginRewardCalendarDebug(std::string_view calendarID, int32_t startDay)
    : Online("dev.set_login_reward_calendar", CommandType::Dev) {
    AddToPayload("calendar_id", calendarID);
    AddToPayload("start_day", startDay);
}

// Both arguments are `int32_t`, so swapping them still compiles: the rewarded value comes first,
// the progress second.
SetPreviousLoginRewardDebug::SetPreviousLoginRewardDebug(int32_t rewarded, int32_t progress)
    : Online("dev.set_login_reward_prev", CommandType::Dev) {
    AddToPayload("prev_month_rewarded", rewarded);
    AddToPayload("prev_month_progress", progress);
}

SetWorkshopCycleDebug::SetWorkshopCycleDebug(int32_t cycle) : Online("dev.set_workshop_cycle", CommandType::Dev) {
    AddToPayload("cycle", cycle);
}

SetWorkshopRewardDebug::SetWorkshopRewardDebug(std::string_view rewardID, int32_t rewardAmount)
    : Online("dev.set_workshop_reward", CommandType::Dev) {
    AddToPayload("reward_id", rewardID);
    AddToPayload("reward_amount", rewardAmount);
}

ResetStoreItemsRequest::ResetStoreItemsRequest() : Online("dev.reset_store_items", CommandType::Dev) {}

// Sends a number of days, while the reply carries a `creation_ts`.
SetDaysSinceAccountCreationRequest::SetDaysSinceAccountCreationRequest(int32_t days)
    : Online("dev.set_creation_time", CommandType::Dev) {
    AddToPayload("days", days);
}

RemovePreviousWeeklyDashDebug::RemovePreviousWeeklyDashDebug() : Online("dev.remove_prev_dash", CommandType::Dev) {}

RemoveWeeklyDashDebug::RemoveWeeklyDashDebug() : Online("dev.remove_cur_dash", CommandType::Dev) {}

ResetWeeklyDashStateDebug::ResetWeeklyDashStateDebug() : Online("dev.reset_weekly_dash", CommandType::Dev) {}

SkipDashDayDebug::SkipDashDayDebug(int32_t days) : Online("dev.skip_dash_day", CommandType::Dev) {
    AddToPayload("days", days);
}

// Takes a flag, not a number of hours, unlike the day command above.
SkipDashHourDebug::SkipDashHourDebug(bool showNext) : Online("dev.skip_dash_hour", CommandType::Dev) {
    AddToPayload("show_next", showNext);
}

} // namespace QuorRPC::Command

namespace QuorRPC::DevCommand {

void OnlineDevCommand::RequestInternal(const Ref<RPC::RequestBase>& request) {
    // Outside release builds the request takes the ordinary online path unchanged.
    if (!Core::Util::IsRelease()) return Online::RequestInternal(request);
    Core::DebugUtil::DevException(Format("[{0}] {1} is of type DevCommand and it should not be sent in release builds",
                                         "QuorRPC.DevCommand.OnlineDevCommand", Name));
    // The request ends here without reaching `Online::RequestInternal`. Leaving this out would
    // keep its sender waiting for an answer that never comes.
    request->HandleError(RPC::ErrorSubType::Client);
}

// Only answers yes or no. Unlike the online guard, it neither logs nor fails a request.
bool OfflineDevCommand::IsEnabled() const {
    return !Core::Util::IsRelease();
}

AddEventScheduleRequest::AddEventScheduleRequest(std::string_view eventID,
                                                 const QuorRPC::Command::EventSchedule& schedule)
    : OnlineDevCommand("dev.cheat_add_event", CommandType::Write) {
    // Each phase begins where the one before it ends, all counted from now.
    const int32_t start = engine::WrapAdd(schedule.Delay, schedule.PreDuration);
    // For a schedule of 0, 30, 180, 30 the payload is `pre_date` 0, `sdt` 30, `edt` 210 and
    // `post_date` 240.
    const int32_t end = engine::WrapAdd(start, schedule.MainDuration);
    AddToPayload("event_id", eventID);
    AddToPayload("pre_date", schedule.Delay);
    AddToPayload("sdt", start);
    AddToPayload("edt", end);
    // `post_date` is where the Post phase ends, whereas `pre_date` is where the Pre phase begins.
    AddToPayload("post_date", engine::WrapAdd(end, schedule.PostDuration));
}

// Wraps the single ID in a list, so the payload has the same shape for one event or many. Naming
// the vector type selects the other constructor; a bare string would convert back to
// `std::string_view` and make this one delegate to itself.
RemoveEventRequest::RemoveEventRequest(std::string_view eventID)
    : RemoveEventRequest(std::vector<std::string>{std::string(eventID)}) {}

RemoveEventRequest::RemoveEventRequest(const std::vector<std::string>& eventIDs)
    : OnlineDevCommand("dev.remove_events", CommandType::Write) {
    AddToPayload("event_ids", eventIDs);
}

ExpireDevEventRequest::ExpireDevEventRequest(std::string_view eventID)
    : OnlineDevCommand("dev.expire_event", CommandType::Write) {
    AddToPayload("event_id", eventID);
}

// Carries the same payload as `ExpireDevEventRequest` under a different command name, and skips
// the release check because it derives from `Online` directly.
ExpireEventRequest::ExpireEventRequest(std::string_view eventID) : Online("event.expire_event", CommandType::Write) {
    AddToPayload("event_id", eventID);
}

ResetTaskRequest::ResetTaskRequest(std::string_view taskID) : OnlineDevCommand("dev.reset_task", CommandType::Write) {
    AddToPayload("task_id", taskID);
}

ResetAchievementRequest::ResetAchievementRequest() : OnlineDevCommand("dev.reset_achievement", CommandType::Write) {}

ByPassStoreItemsRequest::ByPassStoreItemsRequest(const std::vector<std::string>& storeItemIDs)
    : OnlineDevCommand("dev.store_pass_requirements", CommandType::Write) {
    AddToPayload("store_item_ids", storeItemIDs);
}

ServerCrash::ServerCrash() : OnlineDevCommand("dev.raise_error", CommandType::Dev) {}

// Sends the ordinary dispenser command with an ID chosen to be refused. `MissingDispenserID` must
// never become the ID of a real dispenser, or this would use it.
ServerError::ServerError() : OnlineDevCommand("item.use_dispenser", CommandType::Write) {
    AddToPayload("dispenser_id", MissingDispenserID);
}

// The whole transaction goes in as one payload value.
Transaction::Transaction(const InventoryTransaction& transaction) : OfflineDevCommand("dev.transaction") {
    AddToPayload("transaction", transaction);
}

SetChapter::SetChapter(std::string_view chapterID, int32_t roomIndex) : OfflineDevCommand("dev.set_chapter") {
    AddToPayload("chapter_id", chapterID);
    AddToPayload("room_index", roomIndex);
}

} // namespace QuorRPC::DevCommand
