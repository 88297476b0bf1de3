#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/containers.h"
#include "engine/base/event.h"
#include "engine/scene/behaviour.h"

namespace Core {

/// Runs routines as tasks that outlast scene loads and whoever started them. Tasks are grouped by category, so that a
/// group can be stopped at once.
class TaskManager : public engine::Behaviour {
public:
    static constexpr std::string_view DEFAULT_CATEGORY = "DEFAULT_TASK_MANANGER_CATEGORY";

    using Callback = Delegate<void()>;

    /// One routine and whether it has ended. A routine that throws never completes.
    class Task : public virtual Object {
    public:
        Task(std::string_view category, Routine routine);

        /// Runs the first step at once; a stopped task goes on where it was. A started task ignores the call.
        Ref<Task> Start(const Callback& onComplete = nullptr);
        void Stop();
        void OnTaskComplete();

        const std::string& Category() const { return m_Category; }
        /// The task stays among those of the category that it was created in.
        void SetCategory(std::string_view category) { m_Category = category; }
        bool Complete() const { return m_Complete; }
        void SetComplete(bool complete) { m_Complete = complete; }

        /// Raised before the callback that was given to `Start`.
        Event<> Completed;

    private:
        std::string m_Category;
        Routine m_Enumerator;
        RoutineHandle m_RoutineHandle;
        Callback m_OnComplete;
        bool m_Started = false;
        bool m_Complete = false;
    };

    using Tasks = std::vector<Ref<Task>>;

    /// Made on first use.
    static Ref<TaskManager> Instance();

    /// The task is not started yet.
    Ref<Task> CreateTask(Routine routine) { return CreateTask(DEFAULT_CATEGORY, std::move(routine)); }
    Ref<Task> CreateTask(std::string_view category, Routine routine);
    /// Stops the category's tasks and forgets them.
    void StopTasks(std::string_view category);
    void StopAllTasks();
    void RemoveTask(const Ref<Task>& task);

    /// Waits until all are complete; empty entries are skipped.
    static Routine WaitForTasks(Tasks tasks);
    /// The same for a list that may grow meanwhile.
    static Routine WaitForTasks(std::shared_ptr<const Tasks> tasks);

    /// Runs a routine and then the callback, with no task to follow it by.
    RoutineHandle StartTask(Routine routine, const Callback& callback);
    static Routine DoTask(Routine routine, Callback callback);

private:
    OrderedMap<std::string, Tasks> m_Tasks;
};

/// Starts the routine that a callback makes of its arguments, as a task of the default category.
template <class... Args>
struct TaskRunner {
    using RunDelegate = Delegate<Routine(Args...)>;

    static void Run(const RunDelegate& task, Args... args, const TaskManager::Callback& onComplete = nullptr) {
        Routine routine = task(std::move(args)...);
        TaskManager::Instance()->CreateTask(std::move(routine))->Start(onComplete);
    }
};

} // namespace Core
