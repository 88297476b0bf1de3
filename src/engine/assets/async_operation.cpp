/*
 * Runs queued work from a frame hook and not on a thread: `Start` puts an operation into
 * `Pending`, and `RunAsyncOperations` later runs its work, marks it done and raises `Completed`.
 */
#include "engine/assets/async_operation.h"

#include <vector>

#include "engine/base/log.h"
#include "engine/scene/frame_loop.h"

namespace engine {

namespace {

std::vector<Ref<AsyncOperation>>& Pending() {
    static auto& operations = *new std::vector<Ref<AsyncOperation>>;
    return operations;
}

template <class Step>
void RunLogged(const Step& step) {
    try {
        step();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

} // namespace

Ref<AsyncOperation> AsyncOperation::Schedule(Delegate<void()> work) {
    auto operation = New<AsyncOperation>();
    operation->Start(std::move(work));
    return operation;
}

void AsyncOperation::Start(Delegate<void()> work) {
    m_Work = std::move(work);
    Pending().emplace_back(this);
}

void RunAsyncOperations() {
    // The queue is emptied before the loop, so an operation started by the work or by a handler
    // waits for the next run and does not change the list being walked.
    for (const Ref<AsyncOperation>& operation : std::exchange(Pending(), {})) {
        RunLogged(std::exchange(operation->m_Work, nullptr));
        // Set even when the work threw, so nobody waits forever, and before `Completed`, so
        // handlers see it as done.
        operation->m_Done = true;
        RunLogged(std::exchange(operation->Completed, {}));
    }
}

QUOR_FRAME_HOOK(Poll, RunAsyncOperations);

} // namespace engine
