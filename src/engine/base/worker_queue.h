#pragma once

#include <functional>

/// One background thread that runs short jobs in the order they were posted. It starts with the first job.
namespace engine::WorkerQueue {

/// From any thread. The job must not hold or touch an `Object`; what it throws is logged.
void Post(std::function<void()> job);
/// Lets a host that steps time, or a test, see every answer in a known frame. Not for use inside a job.
void WaitUntilIdle();

} // namespace engine::WorkerQueue
