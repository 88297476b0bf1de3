#pragma once

#include <memory>

#include "engine/scene/background_task.h"
#include "engine/scene/routine.h"

/// A wait that starts a background task, unless that has happened, and lasts until it is over, however it ends.
class WaitForTask : public engine::Wait {
public:
    explicit WaitForTask(Ref<engine::BackgroundTask> task) : m_Task(std::move(task)) { m_Task->Start(); }
    virtual ~WaitForTask() = default;

    const Ref<engine::BackgroundTask>& Task() const { return m_Task; }
    bool IsOver() override { return m_Task->IsDone(); }

protected:
    /// Throws the task's error, or `InvalidOperationException` when it has not run to its end.
    void RequireSuccess() const;

private:
    Ref<engine::BackgroundTask> m_Task;
};

/// The same for a task that writes a result.
template <class T>
class WaitForTaskT : public WaitForTask {
public:
    WaitForTaskT(Ref<engine::BackgroundTask> task, std::shared_ptr<const T> result)
        : WaitForTask(std::move(task)), m_Result(std::move(result)) {}

    const T& Result() const {
        RequireSuccess();
        return *m_Result;
    }

private:
    std::shared_ptr<const T> m_Result;
};
