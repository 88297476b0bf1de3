/*
 * Declares the commands and reply records of the daily dash and the login rewards. Replies that
 * grant items derive from UseItemDispenserResponse and so carry rewards beside their info; replies
 * that only report state derive from Object alone. The info itself stays raw JSON, so its readers
 * must look up its fields by hand.
 */
#pragma once

#include "network/commands/task_commands.h"

// TODO(liveops/tasks): give dash_info and login_reward_info their record types.

struct UpdateDailyDashResponse : virtual Object {
    engine::Json dash_info;
};

// Common shape of the dash replies that can grant items: the inherited rewards and the dash state
// arrive together in one reply.
struct DashRewardResponse : UseItemDispenserResponse {
    engine::Json dash_info;
};

// Adds no field, but gives this reply a type of its own, distinct from the other dash replies with
// the same content.
struct GetDailyDashInfoResponse : DashRewardResponse {};

struct ClaimDailyDashRewardResponse : DashRewardResponse {};

struct ClaimWeeklyDashRewardResponse : DashRewardResponse {};

struct PurchasePreviousWeeklyDashRewardResponse : DashRewardResponse {};

struct ClearPreviousWeekResponse : DashRewardResponse {};

// Carries no rewards, unlike LoginRewardClaimResponse, so code that handles granted items must
// take the claim's reply.
struct LoginRewardResponse : virtual Object {
    engine::Json login_reward_info;
};

struct LoginRewardClaimResponse : UseItemDispenserResponse {
    engine::Json login_reward_info;
};

namespace QuorRPC::Command {

class GetDailyDashInfoRequest : public Online {
public:
    GetDailyDashInfoRequest();
};

class UpdateDailyDashRequest : public Online {
public:
    explicit UpdateDailyDashRequest(const ChallengeCounts& deltas);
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

    // Has no default here, so the constructor is what must give it a value before anyone reads it.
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
