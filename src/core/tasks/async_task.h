#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

/// Work for another thread. Copies name the same work. Its body must touch no `Object`, and hold no `Ref`.
class AsyncTaskBase {
public:
    enum class Status { Created, Running, Succeeded, Cancelled, Faulted };

    /// Does nothing unless the task is still `Created`.
    void Start() const;
    /// Keeps a task that has not started from ever running.
    void Cancel() const;

    Status GetStatus() const;
    /// True once it has succeeded, was cancelled or has faulted.
    bool IsCompleted() const { return GetStatus() > Status::Running; }
    /// Throws what the body threw, if it did.
    void RethrowError() const;

protected:
    explicit AsyncTaskBase(std::function<void()> body);

    /// Throws the body's error, or `InvalidOperationException` for a task that has not run to its end.
    void RequireSuccess() const;

private:
    struct State;

    std::shared_ptr<State> m_State;
};

template <class T = void>
class AsyncTask : public AsyncTaskBase {
public:
    explicit AsyncTask(std::function<T()> body) : AsyncTask(std::move(body), std::make_shared<std::optional<T>>()) {}

    /// Throws unless the task has succeeded.
    const T& Result() const {
        RequireSuccess();
        return **m_Result;
    }

private:
    AsyncTask(std::function<T()> body, const std::shared_ptr<std::optional<T>>& result)
        : AsyncTaskBase([body = std::move(body), result] { *result = body(); }), m_Result(result) {}

    std::shared_ptr<std::optional<T>> m_Result;
};

template <>
class AsyncTask<void> : public AsyncTaskBase {
public:
    explicit AsyncTask(std::function<void()> body) : AsyncTaskBase(std::move(body)) {}
};
