#pragma once

#include <optional>
#include <string>
#include <vector>

#include "account/account_substate.h"
#include "core/services/director_marks.h"
#include "core/tasks/task_manager.h"
#include "core/time/updatable.h"
#include "liveops/challenges/challenge_progress.h"
#include "liveops/tasks/task_commands.h"

class TaskController;

namespace QuorRPC::DevCommand {
struct ResetTaskResponse;
}

/// The counts of one task that its server has not confirmed, and the period they belong to.
struct TaskProgressRecord {
    int32_t start_ts = 0;
    ChallengeProgressRecord progress;
};

/// The tasks substate's record: only the counts not yet confirmed, so that a kill loses none. The tasks themselves
/// come from the server at every launch.
class AccountTasksState : public DiskDirectorData {
    QUOR_TYPE(AccountTasksState);

public:
    OrderedMap<std::string, TaskProgressRecord> progress;
};

/// The account's tasks: one `TaskController` per task that the server lists, ticked once a second, fetched again when
/// a task ends and whenever the hub loads. Nothing is fetched or applied while the tasks feature is locked.
class AccountTasks : public QuorAccountSubstate<AccountTasksState>, public IUpdatable, public ILoadingDirector {
public:
    /// Whether the tasks and achievements feature is open; it is not while the tables lack its token.
    static bool IsFeatureUnlocked();

    DiskDirectorType Type() const override { return DiskDirectorType::ClientServer; }
    bool LoadFromDiskBeforeServer() const override { return true; }
    void OnCreate() override;
    void OnDestroy() override;

    std::vector<Ref<TaskController>> GetTasks() const;
    bool HasTasks() const { return !m_Tasks.empty(); }
    bool TryGetTask(std::string_view id, Ref<TaskController>& task) const;
    bool TryGetController(std::string_view taskID, Ref<TaskController>& task) const;
    /// Throws `ArgumentException` for an unknown ID.
    Ref<TaskController> GetTask(std::string_view id) const;
    bool UpdateInProgress() const;

    void TryUpdateTaskState();
    void UpdateState(const std::optional<TasksStateServer::Tasks>& tasks);
    void DoServerTransaction(const ServerItems& rewards);
    /// A task's pending deltas or batches changed: they are stored with the record.
    void OnProgressRecordChanged() { Dirty(); }

    void StartLoading(GameState gameState, const Ref<Object>& context) override;
    bool IsLoadingDone() override;
    double DeltaTime() const override { return 1; }
    void OnUpdate(double deltaTime) override;

    void _CheatResetTaskRequest(const std::string& taskID);

private:
    void OnInitializeFromDisk(bool) override {}
    void OnInitializeFromServer(const LoginResponse& login) override;
    void OnUpdateFromServer(const LoginResponse& login) override;
    void OnPreWriteToDisk() override;

    Routine UpdateStateRoutine();
    Ref<TaskController> CreateTask(const TaskStateServer& record);
    void RemoveOldBreadcrumbs() const;
    bool _CheatOnResetTaskSucceded(const Ref<QuorRPC::DevCommand::ResetTaskResponse>& response);
    void LogTasks(std::string_view text) const;

    OrderedMap<std::string, Ref<TaskController>> m_Tasks;
    /// The tasks that a tick walks, kept from tick to tick so that a tick allocates nothing.
    std::vector<Ref<TaskController>> m_Ticking;
    Ref<Core::TaskManager::Task> m_UpdateStateTask;
    std::optional<TasksStateServer::Tasks> m_PendingStateFromLogin;
};
