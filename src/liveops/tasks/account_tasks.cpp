/*
 * Keeps the set of live task controllers in step with what the server sends. Lists arrive from the
 * login reply, from the fetch coroutine or from a development reset, and all of them end in
 * UpdateState(), which updates, creates and drops controllers and prunes saved counts and
 * breadcrumbs. The tick asks for a new fetch when a task reports its end, and loading waits while
 * a fetch is under way. Counts the server has not confirmed are gathered from the controllers
 * before a disk write and restored when a controller for the same period is created.
 */
#include "liveops/tasks/account_tasks.h"

#include "account/server/login_response.h"
#include "app/states/game_state_manager.h"
#include "core/time/chrono.h"
#include "debug/commands/dev_commands.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/breadcrumb_utility.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/feature_token_data.h"
#include "liveops/tasks/task_component_challenges.h"
#include "liveops/tasks/task_controller.h"
#include "liveops/tasks/task_data.h"
#include "liveops/tasks/task_message.h"

QUOR_REGISTER(TaskProgressRecord) {
    QUOR_FIELDS(start_ts, progress);
}

QUOR_REGISTER(AccountTasksState) {
    QUOR_FIELDS(progress);
}

QUOR_REGISTER(AccountTasks) {}

namespace {

constexpr const char* LogContext = "[Tasks]";

} // namespace

bool AccountTasks::IsFeatureUnlocked() {
    // Tables without the token have no tasks; nor has the game while it loads its tables again.
    if (!FeatureTokenDB::Exists()) return false;
    const Ref<FeatureTokenData> token = FeatureTokenDB::GetOrDefault(FeatureTokenData::TasksAndAchievementsName);
    return token && FeatureManager::Instance()->IsUnlocked(token);
}

void AccountTasks::OnCreate() {
    QuorAccountSubstate::OnCreate();
    Chrono::Register(this, 0);
}

// The tick and the fetch are stopped before the controllers go, so neither can reach a
// half-cleared map. The base class comes last, mirroring OnCreate().
void AccountTasks::OnDestroy() {
    Chrono::Deregister(this);
    if (m_UpdateStateTask) m_UpdateStateTask->Stop();
    m_UpdateStateTask = nullptr;
    for (const auto& [id, task] : m_Tasks) task->OnDestroy();
    m_Tasks.clear();
    QuorAccountSubstate::OnDestroy();
}

void AccountTasks::LogTasks(std::string_view text) const {
    Log(LogContext, text);
}

// The server's state.

void AccountTasks::OnInitializeFromServer(const LoginResponse& login) {
    m_PendingStateFromLogin = login.tasks;
}

void AccountTasks::OnUpdateFromServer(const LoginResponse& login) {
    if (!GameStateManager::IsInGame()) return;
    if (m_PendingStateFromLogin) {
        // The later reply's own map waits for the next one.
        UpdateState(*std::exchange(m_PendingStateFromLogin, std::nullopt));
        return;
    }
    UpdateState(login.tasks);
}

void AccountTasks::StartLoading(GameState gameState, const Ref<Object>&) {
    if (gameState == GameState::MainMenu) TryUpdateTaskState();
}

bool AccountTasks::IsLoadingDone() {
    return !UpdateInProgress();
}

// A null task, as before the first fetch, counts as idle, so loading is not held up when
// TryUpdateTaskState() declines to start one.
bool AccountTasks::UpdateInProgress() const {
    return m_UpdateStateTask && !m_UpdateStateTask->Complete();
}

void AccountTasks::TryUpdateTaskState() {
    if (UpdateInProgress()) return LogTasks("TryUpdateTaskState: Already in progress");
    if (!IsFeatureUnlocked()) return LogTasks("TryUpdateTaskState: Task feature is not unlocked");
    LogTasks("TryUpdateTaskState: Updating");
    m_UpdateStateTask = Core::TaskManager::Instance()->CreateTask(UpdateStateRoutine());
    m_UpdateStateTask->Start();
}

Routine AccountTasks::UpdateStateRoutine() {
    // The coroutine outlives this call, so it holds its own reference to keep the object alive
    // across the wait.
    const Ref<AccountTasks> self = this;
    const Ref<RPC::RequestResponse<TasksStateServer>> request =
        New<QuorRPC::Command::UpdateTasksState>()->RequestResponse<TasksStateServer>();
    if (!request) co_return;
    co_await request;
    // A failed or empty reply leaves the present tasks untouched and hands out no rewards.
    if (!request->IsSuccess() || !request->Response()) co_return;
    const Ref<TasksStateServer> reply = request->Response();
    self->UpdateState(reply->tasks);
    self->DoServerTransaction(reply->rewards);
}

void AccountTasks::UpdateState(const std::optional<TasksStateServer::Tasks>& received) {
    if (!IsFeatureUnlocked()) return LogTasks("Recieved server update, but tasks are locked");
    // An absent list is treated as an empty one, so every controller is dropped below. The static
    // gives the reference an object that outlives the statement.
    static const TasksStateServer::Tasks None;
    if (!received) LogTasks("Recieved server update, no tasks");
    const TasksStateServer::Tasks& tasks = received ? *received : None;
    LogTasks("Update state");

    for (const auto& [id, record] : tasks) {
        if (!record) continue;
        if (const Ref<TaskController>* task = FindValue(m_Tasks, record->task_id)) {
            (*task)->UpdateFromServer(*record);
        } else if (const Ref<TaskController> created = CreateTask(*record)) {
            m_Tasks.emplace(record->task_id, created);
        }
    }
    // IDs are collected first, because erasing inside the loop would upset its iterator. A null
    // record counts as gone. The lookup uses the received map's key while controllers are stored
    // under task_id, so a task stays only if the two agree.
    std::vector<std::string> gone;
    for (const auto& [id, task] : m_Tasks) {
        const Ref<TaskStateServer>* record = FindValue(tasks, id);
        if (!record || !*record) gone.push_back(id);
    }
    for (const std::string& id : gone) {
        // This reference keeps the controller alive after the erase, so OnDestroy() runs with the
        // task already out of the map.
        const Ref<TaskController> task = m_Tasks.at(id);
        m_Tasks.erase(id);
        task->OnDestroy();
    }
    // Counts kept for a task or a period that no longer is are the server's to forget.
    for (auto entry = m_State->progress.begin(); entry != m_State->progress.end();) {
        const Ref<TaskController>* task = FindValue(m_Tasks, entry->first);
        // A count saved with start_ts 1000 is kept while its task starts at 1000 and erased once
        // the task comes back starting at 2000.
        const bool kept = task && (*task)->Timing().StartTime() == entry->second.start_ts;
        entry = kept ? std::next(entry) : m_State->progress.erase(entry);
    }
    Dirty();
    RemoveOldBreadcrumbs();
    LogTasks(Format("Updated {0} {1} ({2})\n{3}", m_Tasks.size(), Chrono::UtcNow().ToString(),
                    Chrono::UtcNowTimestamp(), ""));
}

Ref<TaskController> AccountTasks::CreateTask(const TaskStateServer& record) {
    if (!TaskControllerDB::Contains(record.task_id)) {
        LogError(LogContext, Concat("Task ID '", record.task_id,
                                    "' was recieved by the server but no row of TaskControllerData has it; it is "
                                    "skipped."));
        return nullptr;
    }
    const Ref<TaskController> task = New<TaskController>(record);
    // The counts that the device kept for this period go out again, under their batch IDs.
    if (const TaskProgressRecord* kept = FindValue(m_State->progress, record.task_id);
        kept && kept->start_ts == record.start_ts) {
        task->ChallengeComponent()->Progress().Restore(kept->progress);
    }
    return task;
}

void AccountTasks::OnPreWriteToDisk() {
    for (const auto& [id, task] : m_Tasks) {
        // An empty record is erased rather than stored blank. Otherwise the start time is stored
        // with it, since CreateTask() restores counts only when the start times match exactly.
        ChallengeProgressRecord record = task->ChallengeComponent()->Progress().Save();
        if (record.IsEmpty()) {
            m_State->progress.erase(id);
        } else {
            m_State->progress[id] =
                TaskProgressRecord{.start_ts = task->Timing().StartTime(), .progress = std::move(record)};
        }
    }
}

void AccountTasks::RemoveOldBreadcrumbs() const {
    const Ref<AccountBreadcrumbs> breadcrumbs = Director::Get<AccountBreadcrumbs>();
    if (!breadcrumbs) return;
    const std::string_view prefix = BreadcrumbUtility::TaskMenuTag;
    for (const std::string& tag : breadcrumbs->GetAllTags()) {
        // The bare menu tag is shared by the breadcrumbs of all tasks, so it is left alone.
        if (!tag.starts_with(prefix) || tag == prefix) continue;
        const std::vector<std::string> parts = BreadcrumbUtility::InverseGetTaskTag(tag);
        // A task tag splits into task ID and start time. For a live task t1 starting at 2000, the
        // parts t1 and 2000 stay, while t1 and 1000 belong to a past period and are removed. A tag
        // that does not split in two is removed as well.
        const Ref<TaskController>* task = parts.size() == 2 ? FindValue(m_Tasks, parts[0]) : nullptr;
        if (task && parts[1] == std::to_string((*task)->Timing().StartTime())) continue;
        Breadcrumb::RemoveBreadcrumbsByTag(tag);
    }
}

void AccountTasks::DoServerTransaction(const ServerItems& rewards) {
    if (rewards.items.empty()) return;
    const auto transaction =
        New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, ItemSourceData::TaskReset(), rewards.items);
    TaskMessage::Route(TaskMessage::Type::TaskReset, transaction);
}

// Lookups.

std::vector<Ref<TaskController>> AccountTasks::GetTasks() const {
    std::vector<Ref<TaskController>> tasks;
    for (const auto& [id, task] : m_Tasks) tasks.push_back(task);
    return tasks;
}

bool AccountTasks::TryGetTask(std::string_view id, Ref<TaskController>& task) const {
    const Ref<TaskController>* found = FindValue(m_Tasks, id);
    task = found ? *found : nullptr;
    return static_cast<bool>(task);
}

// Compares each controller's own ID() in turn, where TryGetTask() looks up the map key. Both set
// the output to null on a miss.
bool AccountTasks::TryGetController(std::string_view taskID, Ref<TaskController>& task) const {
    for (const auto& [id, candidate] : m_Tasks) {
        if (candidate->ID() == taskID) {
            task = candidate;
            return true;
        }
    }
    task = nullptr;
    return false;
}

Ref<TaskController> AccountTasks::GetTask(std::string_view id) const {
    Ref<TaskController> task;
    if (!TryGetTask(id, task))
        throw engine::ArgumentException(Concat("TaskDirector.GetTask() Task ", id, " does not exist"));
    return task;
}

// The tick.

void AccountTasks::OnUpdate(double) {
    bool ended = false;
    // The loop walks a copy of the references, so a controller whose Update() changes m_Tasks
    // cannot break it.
    m_Ticking.clear();
    for (const auto& [id, task] : m_Tasks) m_Ticking.push_back(task);
    // The |= runs Update() for every task even after one has ended, where a short-circuiting ||
    // would skip the rest for that tick. However many end together, one fetch is asked for after
    // the loop.
    for (const Ref<TaskController>& task : m_Ticking) ended |= task->Update();
    m_Ticking.clear();
    if (ended) TryUpdateTaskState();
}

// Development.

void AccountTasks::_CheatResetTaskRequest(const std::string& taskID) {
    New<QuorRPC::DevCommand::ResetTaskRequest>(taskID)->RequestResponse<QuorRPC::DevCommand::ResetTaskResponse>(
        Bind(this, &AccountTasks::_CheatOnResetTaskSucceded));
}

bool AccountTasks::_CheatOnResetTaskSucceded(const Ref<QuorRPC::DevCommand::ResetTaskResponse>& response) {
    UpdateState(response->tasks);
    return true;
}
