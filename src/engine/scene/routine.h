#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/base/ref.h"

namespace engine {

/// What a routine can `co_await`, beside another routine, a `RoutineHandle` and any `Ref<T>` with an `IsDone()`.
class Wait {
public:
    /// Asked once a frame.
    virtual bool IsOver() = 0;
    /// Asked first; when true the routine goes on in the same step.
    virtual bool IsOverAlready() { return IsOver(); }
    virtual bool EndsAfterDrawing() const { return false; }

protected:
    ~Wait() = default;
};

struct NextFrame : Wait {
    bool IsOver() override { return true; }
    bool IsOverAlready() override { return false; }
};

struct EndOfFrame final : NextFrame {
    bool EndsAfterDrawing() const override { return true; }
};

/// In scaled time; at least one frame.
class WaitSeconds final : public NextFrame {
public:
    explicit WaitSeconds(float seconds);
    bool IsOver() override;

private:
    double m_End;
};

/// In real time; at least one frame.
class WaitRealSeconds final : public NextFrame {
public:
    explicit WaitRealSeconds(float seconds);
    bool IsOver() override;

private:
    double m_End;
};

/// `co_await WaitUntil([&] { return ready; })`. The lambda lives inside the routine, so it may capture by reference.
template <class Predicate>
class WaitUntil final : public Wait {
public:
    explicit WaitUntil(Predicate predicate) : m_Predicate(std::move(predicate)) {}
    bool IsOver() override { return static_cast<bool>(m_Predicate()); }

private:
    Predicate m_Predicate;
};

template <class Predicate>
class WaitWhile final : public Wait {
public:
    explicit WaitWhile(Predicate predicate) : m_Predicate(std::move(predicate)) {}
    bool IsOver() override { return !m_Predicate(); }

private:
    Predicate m_Predicate;
};

namespace detail {
struct RoutineRun;
class RoutinePromise;
} // namespace detail

/// One run of a routine on a behaviour. Waiting for it ends when the run does, for whatever reason.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineRun> run) : m_Run(std::move(run)) {}

    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    /// A routine that stops itself runs on to its next wait.
    void Stop() const;

private:
    std::weak_ptr<detail::RoutineRun> m_Run;
};

/// A coroutine that the engine resumes once a frame. Nothing runs until it is started or awaited. Copies share one
/// coroutine, so a stopped routine that is started again goes on where it was.
///
/// It takes its parameters by value, and is a free function or a member of an `Object`, which it keeps. It ends
/// quietly once that object is released. An exception passes to the routine that awaits it.
class [[nodiscard]] Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    explicit Routine(promise_type* promise);
    Routine(const Routine& other) : Routine(other.m_Promise) {}
    Routine& operator=(Routine other) noexcept {
        std::swap(m_Promise, other.m_Promise);
        return *this;
    }
    ~Routine();

    explicit operator bool() const { return m_Promise != nullptr; }
    bool IsDone() const;
    /// Takes one step by hand, unless it is still waiting. False once it has ended; its exception is thrown here.
    bool MoveNext();

private:
    friend promise_type;
    friend struct detail::RoutineRun;

    promise_type* m_Promise = nullptr;
};

namespace detail {

class RoutinePromise {
public:
    /// Who asks for a step.
    enum class Caller { Hand, Frame, EndOfFrame };

    RoutinePromise() = default;
    template <class First, class... Rest>
    explicit RoutinePromise(First& first, Rest&...) {
        if constexpr (std::is_base_of_v<Object, First>) m_Self = const_cast<std::remove_const_t<First>*>(&first);
    }

    Routine get_return_object() { return Routine(this); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { m_Error = std::current_exception(); }

    struct WaitAwaiter {
        RoutinePromise& Promise;
        Wait& Awaited;

        bool await_ready() { return Awaited.IsOverAlready(); }
        void await_suspend(std::coroutine_handle<>) { Promise.BeginWait(Awaited); }
        void await_resume() {}
    };

    template <class W>
    struct OwningAwaiter {
        RoutinePromise& Promise;
        W Awaited;

        bool await_ready() { return Awaited.IsOverAlready(); }
        void await_suspend(std::coroutine_handle<>) { Promise.BeginWait(Awaited); }
        void await_resume() {}
    };

    struct ChildAwaiter {
        RoutinePromise& Promise;

        bool await_ready() { return false; }
        void await_suspend(std::coroutine_handle<>) {}
        void await_resume() { Promise.RethrowError(); }
    };

    WaitAwaiter await_transform(Wait& wait) { return {*this, wait}; }
    WaitAwaiter await_transform(Wait&& wait) { return {*this, wait}; }
    ChildAwaiter await_transform(const Routine& child);
    auto await_transform(const RoutineHandle& run) {
        return Own(WaitWhile([run] { return run.IsRunning(); }));
    }
    template <class T>
    auto await_transform(const Ref<T>& operation) {
        return Own(WaitUntil([operation] { return operation.IsEmpty() || operation->IsDone(); }));
    }

    bool IsDone() const;
    /// Runs until the next wait or the end, if the present wait is over. `run` may be null.
    void Step(Caller caller, const RoutineRun* run);
    void RethrowError();

private:
    friend class engine::Routine;

    template <class W>
    OwningAwaiter<W> Own(W wait) {
        return {*this, std::move(wait)};
    }
    void BeginWait(Wait& wait);
    bool IsWaitOver(Caller caller);
    bool StepChild(Caller caller, const RoutineRun* run);
    std::coroutine_handle<RoutinePromise> Coroutine() const;

    Ref<Object> m_Self;
    Routine m_Child;
    Wait* m_Wait = nullptr;
    int m_WaitFrame = 0;
    int m_Holders = 0;
    bool m_Stepping = false;
    bool m_Abandoned = false;
    std::exception_ptr m_Error;
};

template <class T>
constexpr bool OutlivesWaits = !std::is_reference_v<T> && !std::is_same_v<T, std::string_view>;

} // namespace detail

} // namespace engine

template <class First, class... Rest>
struct std::coroutine_traits<engine::Routine, First, Rest...> {
    static_assert(engine::detail::OutlivesWaits<First> || std::is_base_of_v<engine::Object, std::remove_cvref_t<First>>,
                  "A routine is a free function or a member of an Object, never a lambda, and takes values");
    static_assert((engine::detail::OutlivesWaits<Rest> && ...), "A routine takes its parameters by value");
    using promise_type = engine::detail::RoutinePromise;
};

using engine::EndOfFrame;
using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::WaitRealSeconds;
using engine::WaitSeconds;
using engine::WaitUntil;
using engine::WaitWhile;
