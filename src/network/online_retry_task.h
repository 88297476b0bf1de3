#pragma once

#include <string>
#include <string_view>

#include "core/logging/debug_logger.h"
#include "core/services/director.h"
#include "core/tasks/task_manager.h"
#include "core/time/updatable.h"
#include "core/util/timers.h"

/// Lets a listener veto one try.
struct RetryContext {
    bool CanTry = true;
};

/// Runs a routine whenever the internet is reachable and no listener objects, with a fixed wait after each run.
class OnlineRetryTask : public virtual Object {
public:
    OnlineRetryTask(float retryTime, Delegate<Routine()> tryTask, Ref<ILogger> logger);

    void Update();
    /// Does nothing while a run is under way.
    void RunTask();
    void ForceRun() { RunTask(); }
    /// Ends the wait, so that the next update runs.
    void Reset() { m_RetryTimer.ResetTimer(); }
    /// Applies from the end of the next run.
    void SetRetryTime(float seconds) { m_RetryTime = seconds; }
    /// Lets go of the routine's owner and the listeners. A run under way goes on, and is the last.
    void Retire();

    /// A try was made or skipped.
    bool Tried() const { return m_Tried; }
    bool IsTrying() const { return m_Task && !m_Task->Complete(); }

    Event<RetryContext&> OnTry;
    /// The owner's to use; the task does not read it.
    bool CanTry = false;

private:
    bool MayTry();
    Routine Run();

    SafeTimer m_RetryTimer;
    Ref<Core::TaskManager::Task> m_Task;
    float m_RetryTime;
    bool m_Tried = false;
    Ref<ILogger> m_Logger;
    Delegate<Routine()> m_TryTask;
    RetryContext m_TryContext;
};

/// A service that repeats one server task until it is complete.
class OnlineRetryTaskDirector : public IDirector, public IUpdatable {
public:
    virtual std::string GetDebugName() const { return TypeName(); }
    virtual bool IsComplete() const = 0;
    /// Seconds between runs, asked again after each.
    virtual float RetryTime() const = 0;

    bool Tried() const { return m_RetyTask->Tried(); }
    bool IsTryingTask() const { return m_RetyTask->IsTrying(); }
    void ResetTimer() { m_RetyTask->Reset(); }
    void ForceRun() { m_RetyTask->ForceRun(); }

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate(double deltaTime) override;

protected:
    /// Called each frame, complete or not.
    virtual void OnUpdateInternal() {}
    virtual bool CanTry() const = 0;
    /// One run.
    virtual Routine TryTask() = 0;

    void Log(std::string_view message) const { m_Logger->Log(message); }
    void LogWarning(std::string_view message) const { m_Logger->LogWarning(message); }
    void LogError(std::string_view message) const { m_Logger->LogError(message); }

private:
    Routine RunOnce();
    void OnTry(RetryContext& context) const { context.CanTry = CanTry(); }

    Ref<OnlineRetryTask> m_RetyTask;
    Ref<ILogger> m_Logger;
};

/// A retrying service that keeps its last good answer in the preferences, whatever the class of that record.
class CachedRetryTaskDirector : public OnlineRetryTaskDirector {
public:
    /// A longer document is refused unparsed, and never stored: downloads set it as their limit.
    static constexpr size_t MaxDocumentSize = 256 << 10;

    /// A record is held.
    bool Initialized() const { return !m_Data.IsEmpty(); }
    /// A text that does not parse, or is longer than `MaxDocumentSize`, changes nothing.
    virtual bool TrySetData(std::string_view json);

    void OnCreate() override;

protected:
    explicit CachedRetryTaskDirector(const engine::Type& dataType) : m_DataType(dataType) {}

    /// When it is empty, the class name is the key.
    virtual std::string OverridePrefsKey() const { return {}; }
    /// A record that parses but that the service will not use, from the host or from the disk, is refused as one
    /// that does not parse. The service logs why.
    virtual bool IsAcceptable(const Object&) const { return true; }

    Ref<Object> m_Data;

private:
    std::string PrefsKey() const;
    bool TryParseData(std::string_view json);

    const engine::Type& m_DataType;
};

template <class TData>
class OnlineRetryTaskDirectorWithCache : public CachedRetryTaskDirector {
public:
    Ref<TData> Data() const { return Cast<TData>(m_Data); }

protected:
    OnlineRetryTaskDirectorWithCache() : CachedRetryTaskDirector(TypeOf<TData>()) {}
};
