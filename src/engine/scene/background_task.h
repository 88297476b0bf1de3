#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "engine/base/ref.h"

namespace engine {

/// Work for another thread, watched from the main one; a routine can `co_await` it. The work must not hold or touch
/// any `Object`, and hands back its result through a `std::shared_ptr` that it captured.
class BackgroundTask : public virtual Object {
public:
    enum class Status { Created, Running, Succeeded, Faulted, Cancelled };

    explicit BackgroundTask(std::function<void()> work);
    /// Makes and starts one.
    static Ref<BackgroundTask> Run(std::function<void()> work);
    /// True while any task is running, so that a host which steps time knows to wait.
    static bool AnyRunning();

    /// Each does nothing unless the task is still `Created`.
    void Start();
    void Cancel();

    Status GetStatus() const;
    bool IsDone() const { return GetStatus() > Status::Running; }
    /// What the work threw, once it has `Faulted`.
    std::exception_ptr Error() const;
    /// Blocks while it is running.
    void Join() const;

private:
    struct State;
    std::shared_ptr<State> m_State;
};

} // namespace engine
