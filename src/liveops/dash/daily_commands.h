#pragma once

#include "liveops/dash/dash_info.h"
#include "liveops/tasks/task_commands.h"

/// Either may be missing.
struct UpdateDailyDashResponse : virtual Object {
    Ref<DashInfo> dash_info;
};

struct DashRewardResponse : UseItemDispenserResponse {
    Ref<DashInfo> dash_info;
};

struct GetDailyDashInfoResponse : DashRewardResponse {};

struct ClaimDailyDashRewardResponse : DashRewardResponse {};

struct ClaimWeeklyDashRewardResponse : DashRewardResponse {};

struct PurchasePreviousWeeklyDashRewardResponse : DashRewardResponse {};

struct ClearPreviousWeekResponse : DashRewardResponse {};

/// The account's place in its login calendar, as the server keeps it.
struct LoginRewardInfo : virtual Object {
    std::string calendar_id;
    /// Rewards claimed, and days earned, in the current calendar.
    int32_t last_rewarded = 0;
    int32_t progress = 0;
    /// Seconds since 1970; an `end_ts` of 0 is no end.
    int64_t start_ts = 0;
    int64_t end_ts = 0;
    std::string prev_month_calendar_id;
    int32_t prev_month_rewarded = 0;
    int32_t prev_month_progress = 0;
    int32_t total_month_reward = 0;
};

struct LoginRewardResponse : virtual Object {
    Ref<LoginRewardInfo> login_reward_info;
};

struct LoginRewardClaimResponse : UseItemDispenserResponse {
    Ref<LoginRewardInfo> login_reward_info;
};

namespace QuorRPC::Command {

class GetDailyDashInfoRequest : public Online {
public:
    GetDailyDashInfoRequest();
};

class UpdateDailyDashRequest : public Online {
public:
    /// The server applies one batch ID once.
    UpdateDailyDashRequest(const ChallengeCounts& deltas, std::string_view batchID);
};

class ClaimDailyDashRewardRequest : public Online {
public:
    explicit ClaimDailyDashRewardRequest(std::string_view challengeID);
};

class ClaimWeeklyDashRewardRequest : public Online {
public:
    ClaimWeeklyDashRewardRequest();
};

class PurchasePreviousWeeklyDashRewardRequest : public Online {
public:
    explicit PurchasePreviousWeeklyDashRewardRequest(bool useHardCur);

    bool DidUseHardCurrency;
};

/// Answered by `ClearPreviousWeekResponse`.
class ClearPreviousWeekRequest : public Online {
public:
    ClearPreviousWeekRequest();
};

class AddPreviousWeeklyDashDebug : public Online {
public:
    AddPreviousWeeklyDashDebug();
};

/// Answered by `LoginRewardResponse`.
class GetLoginRewardInfoRequest : public Online {
public:
    GetLoginRewardInfoRequest();
};

/// Answered by `LoginRewardClaimResponse`.
class ClaimLoginRewardRequest : public Online {
public:
    ClaimLoginRewardRequest();
};

/// Answered by `LoginRewardClaimResponse`.
class ClaimLoginAdRewardRequest : public Online {
public:
    ClaimLoginAdRewardRequest();
};

/// Answered by `LoginRewardResponse`.
class AdvanceLoginRewardDebug : public Online {
public:
    explicit AdvanceLoginRewardDebug(int32_t days);
};

} // namespace QuorRPC::Command
