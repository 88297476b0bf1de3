/*
 * Lists the reply fields that reflection can see and builds the requests for task and achievement
 * state, progress and claims. Each constructor names its server command, marks it as a read or a
 * write and adds any arguments to the payload by string key.
 */
#include "liveops/tasks/task_commands.h"

#include "engine/reflect/register.h"
#include "liveops/challenges/achievement_data.h"
#include "liveops/tasks/task_data.h"

QUOR_REGISTER(TaskComponentEmptyServerState) {}

QUOR_REGISTER(TaskChallengesServerState) {
    QUOR_FIELDS(current_progress, current_claimed);
}

QUOR_REGISTER(TaskStateServer) {
    QUOR_FIELDS(task_id, start_ts, end_ts, challenge_state, milestone_state);
}

QUOR_REGISTER(TasksStateServer) {
    QUOR_FIELDS(tasks, updated, rewards);
}

QUOR_REGISTER(AchievementStateServer) {
    QUOR_FIELDS(current_progress, current_claim_count);
}

QUOR_REGISTER(TaskComponentChallengeClaimResponse) {}

QUOR_REGISTER(AchievementComponentChallengeClaimResponse) {}

namespace QuorRPC::Command {

UpdateTasksState::UpdateTasksState() : Online("task.get_state", CommandType::Read) {}

// The deltas are amounts counted since earlier batches, not totals. A resend of the same deltas
// has to carry the same batch ID, or the server would count them again.
TaskChallengeUpdateRequest::TaskChallengeUpdateRequest(std::string_view taskID, const ChallengeCounts& currentDeltas,
                                                       std::string_view batchID)
    : Online("task.challenge_update", CommandType::Write) {
    AddToPayload("task_id", taskID);
    AddToPayload("current_deltas", currentDeltas);
    AddToPayload("batch_id", batchID);
}

// The row must not be null, as its ID is read here. The request also keeps the row for Data().
TaskChallengeClaimRequest::TaskChallengeClaimRequest(std::string_view taskID, const Ref<TaskChallengeData>& data)
    : Online("task.challenge_claim", CommandType::Write), m_Data(data) {
    AddToPayload("task_id", taskID);
    AddToPayload("challenge_id", data->ID());
}

UpdateAchievementsState::UpdateAchievementsState() : Online("achievement.get_state", CommandType::Read) {}

AchievementChallengeUpdateRequest::AchievementChallengeUpdateRequest(const ChallengeCounts& currentDeltas,
                                                                     std::string_view batchID)
    : Online("achievement.challenge_update", CommandType::Write) {
    AddToPayload("current_deltas", currentDeltas);
    AddToPayload("batch_id", batchID);
}

// As with the task claim, the row is read at once and must not be null.
AchievementChallengeClaimRequest::AchievementChallengeClaimRequest(const Ref<AchievementChallengeData>& data)
    : Online("achievement.challenge_claim", CommandType::Write), m_Data(data) {
    AddToPayload("challenge_id", data->SetID());
}

} // namespace QuorRPC::Command
