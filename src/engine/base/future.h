#pragma once

#include "engine/base/exception.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace engine {

template <class T>
class Promise;

/// A one-shot result that another thread may deliver. Copies share it, and may be used on any thread. A routine waits
/// for one with `WaitUntil` on `IsDone`.
template <class T>
class Future {
public:
    using Continuation = std::function<void(const Future&)>;

    bool IsDone() const {
        const std::scoped_lock lock(m_State->Mutex);
        return m_State->IsDone();
    }

    /// Blocks until the result is there, and throws what the work threw.
    T Result() const {
        std::unique_lock lock(m_State->Mutex);
        m_State->Completed.wait(lock, [this] { return m_State->IsDone(); });
        if (m_State->Error) std::rethrow_exception(m_State->Error);
        return *m_State->Value;
    }

    /// Runs on the thread that completes the future, or at once when that has happened. It must not touch an `Object`.
    void Then(Continuation continuation) const {
        std::unique_lock lock(m_State->Mutex);
        if (!m_State->IsDone()) return m_State->Continuations.push_back(std::move(continuation));
        lock.unlock();
        continuation(*this);
    }

private:
    friend class Promise<T>;

    struct State {
        std::mutex Mutex;
        std::condition_variable Completed;
        std::optional<T> Value;
        std::exception_ptr Error;
        std::vector<Continuation> Continuations;

        bool IsDone() const { return Value || Error; }
    };

    Future() = default;

    std::shared_ptr<State> m_State = std::make_shared<State>();
};

/// The side that completes a `Future`.
template <class T>
class Promise {
public:
    Future<T> GetFuture() const { return m_Future; }

    /// Completes the future with what `work` returns or throws. A second completion throws.
    template <class Work>
    void CompleteWith(Work&& work) const {
        std::optional<T> value;
        std::exception_ptr error;
        try {
            value = work();
        } catch (const std::exception&) {
            error = std::current_exception();
        }
        for (const auto& continuation : Store(std::move(value), std::move(error))) continuation(m_Future);
    }

private:
    auto Store(std::optional<T> value, std::exception_ptr error) const {
        auto& state = *m_Future.m_State;
        const std::scoped_lock lock(state.Mutex);
        if (state.IsDone()) throw InvalidOperationException("The future is already complete");
        state.Value = std::move(value);
        state.Error = std::move(error);
        state.Completed.notify_all();
        return std::exchange(state.Continuations, {});
    }

    Future<T> m_Future;
};

} // namespace engine
