#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "liveops/events/event_commands.h"
#include "network/quor_command.h"

class InventoryTransaction;

namespace QuorRPC::Command {

/// When a scheduled event's phases begin and how long they last, in seconds from now.
struct EventSchedule {
    EventSchedule() = default;
    EventSchedule(int32_t delay, int32_t preDuration, int32_t mainDuration, int32_t postDuration)
        : Delay(delay), PreDuration(preDuration), MainDuration(mainDuration), PostDuration(postDuration) {}

    std::string ToString() const;

    /// From now until the Pre phase begins.
    int32_t Delay = 0;
    int32_t PreDuration = 0;
    int32_t MainDuration = 0;
    int32_t PostDuration = 0;
};

struct SetDaysSinceAccountCreationResponse : virtual Object {
    int64_t creation_ts = 0;
};

// The plain development commands below carry no release guard: only a backend started for development answers them.
//
// Their senders live in the substates of the features they move: the events substate's _Cheat... operations, which
// apply the reply's events; the login calendar's Cheat... operations; the workshop's ...Cheat operations. The dash
// page sends the dash's commands itself and then fetches the dash. AccountStore::RestoreByPassedItems asks again for
// every by-passed item at each login.

/// Answered by `LoginRewardResponse`.
class RemoveLoginRewardDebug : public Online {
public:
    explicit RemoveLoginRewardDebug(int32_t startDay);
};

/// Answered by `LoginRewardResponse`.
class SetLoginRewardCalendarDebug : public Online {
public:
    SetLoginRewardCalendarDebug(std::string_view calendarID, int32_t startDay);
};

/// Answered by `LoginRewardResponse`.
class SetPreviousLoginRewardDebug : public Online {
public:
    SetPreviousLoginRewardDebug(int32_t rewarded, int32_t progress);
};

/// Answered by `WorkshopResponse`.
class SetWorkshopCycleDebug : public Online {
public:
    explicit SetWorkshopCycleDebug(int32_t cycle);
};

/// Answered by `WorkshopResponse`.
class SetWorkshopRewardDebug : public Online {
public:
    SetWorkshopRewardDebug(std::string_view rewardID, int32_t rewardAmount);
};

class ResetStoreItemsRequest : public Online {
public:
    ResetStoreItemsRequest();
};

/// Answered by `SetDaysSinceAccountCreationResponse`.
class SetDaysSinceAccountCreationRequest : public Online {
public:
    explicit SetDaysSinceAccountCreationRequest(int32_t days);
};

class RemovePreviousWeeklyDashDebug : public Online {
public:
    RemovePreviousWeeklyDashDebug();
};

class RemoveWeeklyDashDebug : public Online {
public:
    RemoveWeeklyDashDebug();
};

class ResetWeeklyDashStateDebug : public Online {
public:
    ResetWeeklyDashStateDebug();
};

class SkipDashDayDebug : public Online {
public:
    explicit SkipDashDayDebug(int32_t days);
};

class SkipDashHourDebug : public Online {
public:
    explicit SkipDashHourDebug(bool showNext);
};

} // namespace QuorRPC::Command

namespace QuorRPC::DevCommand {

struct AddEventScheduleResponse : virtual Object {
    EventsStateServer::Events events;
    /// "event has been successfully scheduled" on success.
    std::string message;
};

struct ResetTaskResponse : virtual Object {
    TasksStateServer::Tasks tasks;
};

struct ByPassStoreItemsResponse : virtual Object {};

/// The reply of a development command whose sender only needs to know that it was applied.
struct UnreadReply : virtual Object {};

/// An online command that only a development build sends. A release build fails the request at once, as a client
/// error, so that whoever waits for it hears of it.
class OnlineDevCommand : public Command::Online {
public:
    using Online::Online;

protected:
    void RequestInternal(const Ref<RPC::RequestBase>& request) override;
};

/// An offline command that only a development build may queue.
class OfflineDevCommand : public Command::Offline {
public:
    using Offline::Offline;

    bool IsEnabled() const override;
};

/// Answered by `AddEventScheduleResponse`.
class AddEventScheduleRequest : public OnlineDevCommand {
public:
    AddEventScheduleRequest(std::string_view eventID, const QuorRPC::Command::EventSchedule& schedule);
};

class RemoveEventRequest : public OnlineDevCommand {
public:
    explicit RemoveEventRequest(std::string_view eventID);
    explicit RemoveEventRequest(const std::vector<std::string>& eventIDs);
};

class ExpireDevEventRequest : public OnlineDevCommand {
public:
    explicit ExpireDevEventRequest(std::string_view eventID);
};

/// The player's own expiry of an event, as the piggy bank asks for it: an ordinary command that every build sends.
class ExpireEventRequest : public Command::Online {
public:
    explicit ExpireEventRequest(std::string_view eventID);
};

/// Answered by `ResetTaskResponse`.
class ResetTaskRequest : public OnlineDevCommand {
public:
    explicit ResetTaskRequest(std::string_view taskID);
};

/// Answered by `AchievementStateServer`.
class ResetAchievementRequest : public OnlineDevCommand {
public:
    ResetAchievementRequest();
};

/// Answered by `ByPassStoreItemsResponse`.
class ByPassStoreItemsRequest : public OnlineDevCommand {
public:
    explicit ByPassStoreItemsRequest(const std::vector<std::string>& storeItemIDs);
};

/// Asks the server to fail.
class ServerCrash : public OnlineDevCommand {
public:
    ServerCrash();
};

/// Uses a dispenser that does not exist, which the server refuses.
class ServerError : public OnlineDevCommand {
public:
    static constexpr std::string_view MissingDispenserID = "THIS_ID_DOESNT_EXIST";

    ServerError();
};

class Transaction : public OfflineDevCommand {
public:
    explicit Transaction(const InventoryTransaction& transaction);
};

class SetChapter : public OfflineDevCommand {
public:
    SetChapter(std::string_view chapterID, int32_t roomIndex);
};

} // namespace QuorRPC::DevCommand
