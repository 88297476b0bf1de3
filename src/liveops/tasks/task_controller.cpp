/*
 * Keeps a task's phase in step with its timing and passes each change to the challenge and
 * milestone components, then to listeners as a TaskMessage. New server state replaces the timing
 * at once but leaves m_UpdatedPhase alone, and that difference is what the next Update() finds and
 * acts on. Destruction takes its own path: it forces the ended state, destroys the components and
 * sends a message of its own.
 */
#include "liveops/tasks/task_controller.h"

#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/reflect/enum.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/breadcrumb_utility.h"
#include "liveops/tasks/task_commands.h"
#include "liveops/tasks/task_component_challenges.h"
#include "liveops/tasks/task_component_milestones.h"
#include "liveops/tasks/task_data.h"
#include "liveops/tasks/task_message.h"

using Core::DebugUtil::Error;
using Core::DebugUtil::Log;
using Core::DebugUtil::Warning;

// The controller owns its components, so the way back is weak; a strong reference would form a
// cycle that keeps both alive.
TaskComponentBase::TaskComponentBase(const Ref<TaskController>& task) : m_Task(task) {}

std::string TaskComponentBase::ToString() const {
    const Ref<TaskController> task = Task();
    if (!task) return "DESTROYED";
    return Concat(task->ID(), ".", task->ID(), " - ", m_Destroyed ? "DESTROYED" : task->Timing().ToString());
}

void TaskComponentBase::Destroy() {
    // Set before the hook, so IsValid() is already false and log lines read DESTROYED while
    // OnDestroy() runs.
    m_Destroyed = true;
    OnDestroy();
}

std::string TaskComponentBase::LogText(std::string_view text) const {
    return Concat("[Tasks][", ComponentName(), "] ", ToString(), "\n", text);
}

void TaskComponentBase::Log(std::string_view text) const {
    ::Log(LogText(text));
}

void TaskComponentBase::LogWarning(std::string_view text) const {
    Warning(LogText(text));
}

void TaskComponentBase::LogError(std::string_view text) const {
    Error(LogText(text));
}

TaskController::TaskController(const TaskStateServer& state) : m_ID(state.task_id) {
    m_UpdatedPhase = TaskPhase::Active;
    m_Data = TaskControllerDB::GetOrDefault(m_ID);
    // Construction goes on without the row, so Data() stays null for the life of the task and its
    // users must check it.
    if (!m_Data) {
        Error(Concat("[Tasks] Task ID '", m_ID,
                     "' was recieved by the server but could not be found. Failed to construct TaskController fully."));
    }
    m_Timing = TaskTiming(state);
    // Starting from the current phase means the first Update() sees no change. A task that arrives
    // already Active gets no OnActive() call or message, and one that arrives already Ended does
    // not make Update() return true.
    m_UpdatedPhase = m_Timing.CurrentPhase();
    // Needs m_Timing, because the tag contains the start time.
    MakeBreadcrumb();
    m_ChallengeComponent = New<TaskComponentChallenges>(this);
    m_MilestoneComponent = New<TaskComponentMilestones>(this);
    m_ChallengeComponent->UpdateFromServer(state);
    m_MilestoneComponent->UpdateFromServer(state);
}

std::string TaskController::TaskTag() const {
    return BreadcrumbUtility::GetTaskTag(m_ID, m_Timing.StartTime());
}

void TaskController::MakeBreadcrumb() const {
    const std::string tag = TaskTag();
    Breadcrumb::GetOrCreate(tag, true, false, {BreadcrumbUtility::TaskMenuTag, tag});
}

void TaskController::UpdateFromServer(const TaskStateServer& state) {
    // Refused before anything is changed, so the timing and challenges of another task cannot
    // overwrite this one's.
    if (state.task_id != m_ID) {
        Core::DebugUtil::DevException(Concat("TaskState.UpdateFromServer() Trying to update ", m_ID,
                                             " from a different tasks controller ", state.task_id));
        return;
    }
    m_Timing = TaskTiming(state);
    m_ChallengeComponent->UpdateFromServer(state);
    m_MilestoneComponent->UpdateFromServer(state);
}

bool TaskController::Update() {
    // The phase is settled before the tick: components get OnActive() ahead of their first
    // OnUpdate() after a pause, and no OnUpdate() in the call that finds the task ended.
    const bool ended = UpdatePhase();
    if (m_UpdatedPhase == TaskPhase::Active) {
        m_ChallengeComponent->OnUpdate();
        m_MilestoneComponent->OnUpdate();
    }
    return ended;
}

bool TaskController::UpdatePhase() {
    const TaskPhase phase = m_Timing.CurrentPhase();
    // Only the phase found now counts. If a task goes from Active through Paused to Ended between
    // two calls, just the Ended branch runs.
    if (phase == m_UpdatedPhase) return false;
    Log(Format("Phase changed from {0} to {1}", engine::EnumName(m_UpdatedPhase), engine::EnumName(phase)));
    // Stored before the hooks and the message, so a nested call from one of them finds no change
    // and does not run them twice. The log above has to come first, as it names the old phase.
    m_UpdatedPhase = phase;
    switch (phase) {
        case TaskPhase::Paused:
            m_ChallengeComponent->OnPause();
            m_MilestoneComponent->OnPause();
            Route(static_cast<int>(TaskMessage::Type::OnPaused));
            return false;
        case TaskPhase::Active:
            // The server may have moved the start time since the last breadcrumb was made, which
            // gives the task a new tag.
            MakeBreadcrumb();
            m_ChallengeComponent->OnActive();
            m_MilestoneComponent->OnActive();
            Route(static_cast<int>(TaskMessage::Type::OnActive));
            return false;
        case TaskPhase::Ended:
            m_ChallengeComponent->OnEnded();
            m_MilestoneComponent->OnEnded();
            Route(static_cast<int>(TaskMessage::Type::OnEnded));
            // Returned once for each change to Ended; the next call finds the phase unchanged and
            // returns false, so the caller must act on it at once.
            return true;
    }
    return false;
}

void TaskController::OnDestroy() {
    Log("Destroyed");
    m_Destroyed = true;
    m_Timing = TaskTiming::INVALID;
    // Set directly and not through UpdatePhase(), so the components get no OnEnded() and listeners
    // get OnDestroy in its place. With this phase a later Update() no longer ticks the components
    // unless the timing turns Active again.
    m_UpdatedPhase = TaskPhase::Ended;
    m_ChallengeComponent->Destroy();
    m_MilestoneComponent->Destroy();
    // Sent last, so listeners find the task and both components already marked as destroyed.
    Route(static_cast<int>(TaskMessage::Type::OnDestroy));
}

void TaskController::Route(int kind) {
    TaskMessage::Route(static_cast<TaskMessage::Type>(kind), Ref<TaskController>(this));
}

std::string TaskController::ToString() const {
    return Concat(m_ID, " - ", m_Destroyed ? "DESTROYED" : m_Timing.ToString());
}

void TaskController::Log(std::string_view text) const {
    ::Log(Concat("[Tasks] ", m_ID, " ", text));
}

void TaskController::LogWarning(std::string_view text) const {
    Warning(Concat("[Tasks] ", m_ID, " ", text));
}

void TaskController::LogError(std::string_view text) const {
    Error(Concat("[Tasks] ", m_ID, " ", text));
}
