#include "engine/base/worker_queue.h"

#include "engine/base/guarded.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine::WorkerQueue {

namespace {

struct Queue {
    std::mutex Mutex;
    std::condition_variable Changed;
    /// The running job stays at the front until it is over.
    std::deque<std::function<void()>> Jobs;
    bool Started = false;
};

Queue& Shared() {
    static Queue queue;
    return queue;
}

void Work() {
    Queue& queue = Shared();
    std::unique_lock lock(queue.Mutex);
    while (true) {
        queue.Changed.wait(lock, [&] { return !queue.Jobs.empty(); });
        std::function<void()> job = std::move(queue.Jobs.front());
        lock.unlock();
        RunGuarded(std::exchange(job, nullptr));
        lock.lock();
        queue.Jobs.pop_front();
        queue.Changed.notify_all();
    }
}

} // namespace

void Post(std::function<void()> job) {
    Queue& queue = Shared();
    const std::scoped_lock lock(queue.Mutex);
    if (!std::exchange(queue.Started, true)) std::thread(Work).detach();
    queue.Jobs.push_back(std::move(job));
    queue.Changed.notify_all();
}

void WaitUntilIdle() {
    Queue& queue = Shared();
    std::unique_lock lock(queue.Mutex);
    queue.Changed.wait(lock, [&] { return queue.Jobs.empty(); });
}

} // namespace engine::WorkerQueue
