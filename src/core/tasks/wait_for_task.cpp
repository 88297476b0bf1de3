/*
 * Turns the end state of a background task into a plain return or an exception for whoever reads
 * its result.
 */
#include "core/tasks/wait_for_task.h"

#include "engine/base/exception.h"

void WaitForTask::RequireSuccess() const {
    if (m_Task->GetStatus() == engine::BackgroundTask::Status::Succeeded) return;
    if (m_Task->Error()) std::rethrow_exception(m_Task->Error());
    throw engine::InvalidOperationException("The task has no result, because it has not run to its end");
}
