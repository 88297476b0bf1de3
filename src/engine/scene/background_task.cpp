/*
 * Runs a function on a detached thread and publishes its outcome through an atomic status. The
 * task and its thread share one `State`, so the work can finish after the task object is gone.
 */
#include "engine/scene/background_task.h"

#include <atomic>
#include <thread>

#include "engine/reflect/register.h"

QUOR_ENUM(engine::BackgroundTask::Status, Created, Running, Succeeded, Faulted, Cancelled);

namespace engine {

namespace {
constinit std::atomic<int> s_Running = 0;
}

struct BackgroundTask::State {
    std::function<void()> Work;
    std::exception_ptr Error;
    std::atomic<Status> Current = Status::Created;

    void Run() {
        try {
            // The function is moved out, so its captures are released on this thread before the
            // status changes and waiters wake.
            std::exchange(Work, nullptr)();
        } catch (...) {
            Error = std::current_exception();
        }
        // Stored after `Error`, so whoever reads `Faulted` also sees the exception.
        Current = Error ? Status::Faulted : Status::Succeeded;
        Current.notify_all();
        --s_Running;
    }
};

BackgroundTask::BackgroundTask(std::function<void()> work) : m_State(std::make_shared<State>()) {
    m_State->Work = std::move(work);
}

Ref<BackgroundTask> BackgroundTask::Run(std::function<void()> work) {
    const auto task = New<BackgroundTask>(std::move(work));
    task->Start();
    return task;
}

bool BackgroundTask::AnyRunning() {
    return s_Running > 0;
}

void BackgroundTask::Start() {
    if (GetStatus() != Status::Created) return;
    m_State->Current = Status::Running;
    // Counted before the thread exists, so its decrement cannot come first.
    ++s_Running;
    std::thread(&State::Run, m_State).detach();
}

void BackgroundTask::Cancel() {
    if (GetStatus() == Status::Created) m_State->Current = Status::Cancelled;
}

BackgroundTask::Status BackgroundTask::GetStatus() const {
    return m_State->Current;
}

std::exception_ptr BackgroundTask::Error() const {
    return GetStatus() == Status::Faulted ? m_State->Error : nullptr;
}

void BackgroundTask::Join() const {
    // Returns at once for a task that was never started.
    m_State->Current.wait(Status::Running);
}

} // namespace engine
