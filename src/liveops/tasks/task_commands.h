#pragma once

#include "items/item_commands.h"

class AchievementChallengeData;
class TaskChallengeData;

/// A number for each challenge ID.
using ChallengeCounts = OrderedMap<std::string, int32_t>;

struct TaskComponentEmptyServerState : virtual Object {};

struct TaskChallengesServerState : virtual Object {
    ChallengeCounts current_progress;
    OrderedMap<std::string, bool> current_claimed;
};

struct TaskStateServer : virtual Object {
    using TaskChallengeStateServer = TaskChallengesServerState;
    using TaskMilestoneStateServer = TaskComponentEmptyServerState;

    std::string task_id;
    int32_t start_ts = 0;
    int32_t end_ts = 0;
    Ref<TaskChallengesServerState> challenge_state;
    Ref<TaskComponentEmptyServerState> milestone_state;
};

struct TasksStateServer : virtual Object {
    using Tasks = OrderedMap<std::string, Ref<TaskStateServer>>;
    /// "updated" is not read; "rewards" are the reset rewards, empty when absent.
    using UpdatedWrapper = ServerItems;
    using RewardsWrapper = ServerItems;

    Tasks tasks;
    ServerItems updated;
    ServerItems rewards;
};

struct AchievementStateServer : virtual Object {
    ChallengeCounts current_progress;
    ChallengeCounts current_claim_count;
};

/// The replies of the update commands: their "current_progress", in the record of the whole state.
using TaskComponentChallengesServerState = TaskChallengesServerState;
using AchievementChallengesServerState = AchievementStateServer;

struct TaskComponentChallengeClaimResponse : UseItemDispenserResponse {};

struct AchievementComponentChallengeClaimResponse : UseItemDispenserResponse {};

namespace QuorRPC::Command {

/// Answered by `TasksStateServer`.
class UpdateTasksState : public Online {
public:
    UpdateTasksState();
};

/// Answered by `TaskChallengesServerState`.
class TaskChallengeUpdateRequest : public Online {
public:
    /// The server applies one batch ID once.
    TaskChallengeUpdateRequest(std::string_view taskID, const ChallengeCounts& currentDeltas, std::string_view batchID);
};

/// Answered by `TaskComponentChallengeClaimResponse`.
class TaskChallengeClaimRequest : public Online {
public:
    TaskChallengeClaimRequest(std::string_view taskID, const Ref<TaskChallengeData>& data);

    const Ref<TaskChallengeData>& Data() const { return m_Data; }

private:
    Ref<TaskChallengeData> m_Data;
};

/// Answered by `AchievementStateServer`.
class UpdateAchievementsState : public Online {
public:
    UpdateAchievementsState();
};

class AchievementChallengeUpdateRequest : public Online {
public:
    /// The server applies one batch ID once.
    AchievementChallengeUpdateRequest(const ChallengeCounts& currentDeltas, std::string_view batchID);
};

/// Answered by `AchievementComponentChallengeClaimResponse`. Sends the tier's set ID.
class AchievementChallengeClaimRequest : public Online {
public:
    explicit AchievementChallengeClaimRequest(const Ref<AchievementChallengeData>& data);

    const Ref<AchievementChallengeData>& Data() const { return m_Data; }

private:
    Ref<AchievementChallengeData> m_Data;
};

} // namespace QuorRPC::Command
