#pragma once

#include <string>
#include <string_view>

#include "core/messaging/messaging.h"
#include "liveops/tasks/task_timing.h"
#include "ui/menus/menu_data.h"

class TaskComponentChallenges;
class TaskComponentMilestones;
class TaskControllerData;
class TaskController;
struct TaskStateServer;

/// The base of a task's two components. The phase hooks and the tick do nothing here.
class TaskComponentBase : public virtual Object {
public:
    explicit TaskComponentBase(const Ref<TaskController>& task);

    virtual std::string ToString() const;
    /// The class's name, for the logs.
    virtual const char* ComponentName() const = 0;
    virtual void OnPause() {}
    virtual void OnActive() {}
    virtual void OnEnded() {}
    virtual void UpdateFromServer(const TaskStateServer& state) = 0;
    virtual void OnUpdate() {}
    virtual void OnDestroy() {}

    /// None once the task is gone.
    Ref<TaskController> Task() const { return m_Task.Lock(); }
    bool IsValid() const { return !m_Destroyed; }
    void Destroy();

    void Log(std::string_view text) const;
    void LogWarning(std::string_view text) const;
    void LogError(std::string_view text) const;

private:
    std::string LogText(std::string_view text) const;

    bool m_Destroyed = false;
    Weak<TaskController> m_Task;
};

/// One task of the account, as the server scheduled it: its row, its period and phase, and its challenges and
/// milestones. Phase changes are acted on only by `Update`, which the account's tasks call once a second.
class TaskController : public IMenuData, public IMessageData {
public:
    explicit TaskController(const TaskStateServer& state);

    /// None when the server named a task that the tables lack.
    const Ref<TaskControllerData>& Data() const { return m_Data; }
    const TaskTiming& Timing() const { return m_Timing; }
    const Ref<TaskComponentChallenges>& ChallengeComponent() const { return m_ChallengeComponent; }
    const Ref<TaskComponentMilestones>& MilestoneComponent() const { return m_MilestoneComponent; }
    const std::string& ID() const { return m_ID; }
    bool IsValid() const { return !m_Destroyed; }
    /// "Menu_Tasks_<id>_<start>": the task's breadcrumb ID, and the tag of its challenges' breadcrumbs.
    std::string TaskTag() const;

    void UpdateFromServer(const TaskStateServer& state);
    /// True when the task has just ended.
    bool Update();
    bool UpdatePhase();
    void OnDestroy();

    void Log(std::string_view text) const;
    void LogWarning(std::string_view text) const;
    void LogError(std::string_view text) const;
    std::string ToString() const;

private:
    void MakeBreadcrumb() const;
    void Route(int kind);

    std::string m_ID;
    Ref<TaskControllerData> m_Data;
    TaskTiming m_Timing;
    Ref<TaskComponentChallenges> m_ChallengeComponent;
    Ref<TaskComponentMilestones> m_MilestoneComponent;
    TaskPhase m_UpdatedPhase = TaskPhase::Active;
    bool m_Destroyed = false;
};
