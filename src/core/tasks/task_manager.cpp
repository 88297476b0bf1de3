/*
 * Runs routines on a scene object that is kept across scene loads. `CreateTask` files a task under
 * its category, and `Start` hands its routine to `DoTask`, which awaits it and then calls
 * `OnTaskComplete`. Completion takes the task out of the manager's list before listeners hear of
 * it.
 */
#include "core/tasks/task_manager.h"

namespace Core {

TaskManager::Task::Task(std::string_view category, Routine routine) : m_Category(category), m_Enumerator(routine) {}

Ref<TaskManager::Task> TaskManager::Task::Start(const Callback& onComplete) {
    // The first step runs inside `StartTask`, and a routine that ends there removes the task from
    // the manager's list. This reference keeps the task alive until the return.
    const Ref<Task> self = this;
    if (m_Started) return self;
    m_OnComplete = onComplete;
    m_RoutineHandle = Instance()->StartTask(m_Enumerator, Bind(this, &Task::OnTaskComplete));
    m_Started = true;
    return self;
}

void TaskManager::Task::Stop() {
    if (!m_Started) return;
    m_Started = false;
    m_RoutineHandle.Stop();
}

void TaskManager::Task::OnTaskComplete() {
    const Ref<Task> self = this;
    // Both usually lead back to whoever holds this task, and would keep it for ever.
    const Callback onComplete = std::exchange(m_OnComplete, nullptr);
    if (m_Enumerator && m_Enumerator.IsDone()) m_Enumerator = {};

    // Set before the event and the callback, so that both find the task complete.
    m_Complete = true;
    Instance()->RemoveTask(self);
    Completed();
    if (onComplete && !onComplete.IsExpired()) onComplete();
}

Ref<TaskManager> TaskManager::Instance() {
    static constinit Weak<TaskManager> s_Instance;
    if (!s_Instance) {
        const Ref<engine::SceneObject> host = engine::SceneObject::Create("TaskManager");
        engine::KeepAcrossScenes(host);
        s_Instance = host->AddComponent<TaskManager>();
    }
    return s_Instance;
}

Ref<TaskManager::Task> TaskManager::CreateTask(std::string_view category, Routine routine) {
    const Ref<Task> task = New<Task>(category, routine);
    m_Tasks[task->Category()].push_back(task);
    return task;
}

void TaskManager::StopTasks(std::string_view category) {
    Tasks* tasks = FindValue(m_Tasks, category);
    if (!tasks) return;
    // The list is emptied before the first `Stop`, so nothing that stopping leads to can change
    // the list being walked.
    for (const Ref<Task>& task : std::exchange(*tasks, {})) task->Stop();
}

void TaskManager::StopAllTasks() {
    // `StopTasks` empties lists but keeps their categories, so positions hold during the walk.
    for (size_t i = 0; i < m_Tasks.size(); ++i) StopTasks(m_Tasks.nth(i)->first);
}

void TaskManager::RemoveTask(const Ref<Task>& task) {
    if (Tasks* tasks = FindValue(m_Tasks, task->Category())) RemoveFirst(*tasks, task);
}

Routine TaskManager::WaitForTasks(Tasks tasks) {
    return WaitForTasks(std::make_shared<const Tasks>(std::move(tasks)));
}

// The list is read again in every frame, which is how tasks added during the wait are seen.
Routine TaskManager::WaitForTasks(std::shared_ptr<const Tasks> tasks) {
    const auto isPending = [](const Ref<Task>& task) { return task && !task->Complete(); };
    while (std::ranges::any_of(*tasks, isPending)) co_await NextFrame();
}

RoutineHandle TaskManager::StartTask(Routine routine, const Callback& callback) {
    return StartRoutine(DoTask(routine, callback));
}

Routine TaskManager::DoTask(Routine routine, Callback callback) {
    if (routine) co_await routine;
    if (callback && !callback.IsExpired()) callback();
}

} // namespace Core
