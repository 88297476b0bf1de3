/*
 * Binds the dash and login-calendar replies to the reflection system and builds the requests that
 * ask for them. Each request's constructor hands its command name and a command type (read, write
 * or development) to Online, then adds its arguments to the payload under fixed keys. The names
 * and keys are the contract with the server, so they can't change on the client alone.
 */
#include "liveops/dash/daily_commands.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(UpdateDailyDashResponse) {
    QUOR_FIELDS(dash_info);
}

QUOR_REGISTER(DashRewardResponse) {
    QUOR_FIELDS(dash_info);
}

// This reply and the empty registrations below add no fields of their own: their dash_info is
// declared and registered on DashRewardResponse, their common base.
QUOR_REGISTER(GetDailyDashInfoResponse) {}

QUOR_REGISTER(ClaimDailyDashRewardResponse) {}

QUOR_REGISTER(ClaimWeeklyDashRewardResponse) {}

QUOR_REGISTER(PurchasePreviousWeeklyDashRewardResponse) {}

QUOR_REGISTER(ClearPreviousWeekResponse) {}

QUOR_REGISTER(LoginRewardInfo) {
    QUOR_FIELDS(calendar_id, last_rewarded, progress, start_ts, end_ts, prev_month_calendar_id, prev_month_rewarded,
                prev_month_progress, total_month_reward);
}

QUOR_REGISTER(LoginRewardResponse) {
    QUOR_FIELDS(login_reward_info);
}

QUOR_REGISTER(LoginRewardClaimResponse) {
    QUOR_FIELDS(login_reward_info);
}

namespace QuorRPC::Command {

GetDailyDashInfoRequest::GetDailyDashInfoRequest() : Online("dash.get_info", CommandType::Read) {}

UpdateDailyDashRequest::UpdateDailyDashRequest(const ChallengeCounts& deltas, std::string_view batchID)
    : Online("dash.update", CommandType::Write) {
    // An update carries the change in the counts, not their totals. Since a batch ID is applied
    // once, sending a batch again needs its first ID, and new deltas need a new one.
    AddToPayload("deltas", deltas);
    AddToPayload("batch_id", batchID);
}

ClaimDailyDashRewardRequest::ClaimDailyDashRewardRequest(std::string_view challengeID)
    : Online("dash.claim_daily", CommandType::Write) {
    AddToPayload("challenge_id", challengeID);
}

ClaimWeeklyDashRewardRequest::ClaimWeeklyDashRewardRequest() : Online("dash.claim_weekly", CommandType::Write) {}

// The choice of currency is both sent and kept on the request, so that code holding the request
// can still tell how the week was paid for.
PurchasePreviousWeeklyDashRewardRequest::PurchasePreviousWeeklyDashRewardRequest(bool useHardCur)
    : Online("dash.purchase_previous_week", CommandType::Write), DidUseHardCurrency(useHardCur) {
    AddToPayload("use_hard_cur", useHardCur);
}

ClearPreviousWeekRequest::ClearPreviousWeekRequest() : Online("dash.clear_previous_week", CommandType::Write) {}

AddPreviousWeeklyDashDebug::AddPreviousWeeklyDashDebug() : Online("dev.add_prev_dash", CommandType::Dev) {}

GetLoginRewardInfoRequest::GetLoginRewardInfoRequest() : Online("login_reward.get_info", CommandType::Read) {}

ClaimLoginRewardRequest::ClaimLoginRewardRequest() : Online("login_reward.claim", CommandType::Write) {}

ClaimLoginAdRewardRequest::ClaimLoginAdRewardRequest() : Online("login_reward.claim_ad", CommandType::Write) {}

AdvanceLoginRewardDebug::AdvanceLoginRewardDebug(int32_t days) : Online("dev.login_reward_progress", CommandType::Dev) {
    AddToPayload("days", days);
}

} // namespace QuorRPC::Command
