/*
 * Resumes coroutines from one list of runs, once after the updates and once after drawing. A run
 * steps its promise, which asks the present wait, then steps the awaited child, and resumes its
 * own coroutine when both are through. Errors climb the same chain, ending at the guard in
 * RoutineRun::Step or the caller of MoveNext.
 */
#include "engine/scene/routine.h"

#include "engine/base/guarded.h"
#include "engine/scene/frame_work.h"
#include "engine/scene/time.h"

namespace engine {

using detail::RoutinePromise;
using detail::RoutineRun;

namespace {

constinit std::vector<std::shared_ptr<RoutineRun>> s_Runs;

/// Sums of float frame times fall just short of a round duration.
constexpr double TimeTolerance = 1e-5;

} // namespace

// For 1 second from 5.0 the end is 5.99999, so frame times that add up to 5.999995 are enough.
WaitSeconds::WaitSeconds(float seconds) : m_End(Time::Elapsed() + seconds - TimeTolerance) {}

bool WaitSeconds::IsOver() {
    return Time::Elapsed() >= m_End;
}

WaitRealSeconds::WaitRealSeconds(float seconds) : m_End(Time::RealtimeSinceStartup() + seconds - TimeTolerance) {}

bool WaitRealSeconds::IsOver() {
    return Time::RealtimeSinceStartup() >= m_End;
}

bool RoutineHandle::IsRunning() const {
    const auto run = m_Run.lock();
    return run && run->IsRunning();
}

void RoutineHandle::Stop() const {
    if (const auto run = m_Run.lock()) run->Stopped = true;
}

Routine::Routine(RoutinePromise* promise) : m_Promise(promise) {
    if (m_Promise) ++m_Promise->m_Holders;
}

Routine::~Routine() {
    if (m_Promise && --m_Promise->m_Holders == 0) m_Promise->Coroutine().destroy();
}

bool Routine::IsDone() const {
    return !m_Promise || m_Promise->IsDone();
}

bool Routine::MoveNext() {
    if (!m_Promise) return false;
    // The copy keeps the coroutine alive if the step makes its holder drop or reassign this
    // Routine.
    const Routine kept = *this;
    kept.m_Promise->Step(RoutinePromise::Caller::Hand, nullptr);
    kept.m_Promise->RethrowError();
    return !kept.IsDone();
}

std::coroutine_handle<RoutinePromise> RoutinePromise::Coroutine() const {
    return std::coroutine_handle<RoutinePromise>::from_promise(const_cast<RoutinePromise&>(*this));
}

RoutinePromise::ChildAwaiter RoutinePromise::await_transform(const Routine& child) {
    m_Child = child;
    return {*this};
}

bool RoutinePromise::IsDone() const {
    // A coroutine may be asked for done() only while suspended, so one in the middle of a step
    // counts as not done.
    return m_Abandoned || (!m_Stepping && Coroutine().done());
}

void RoutinePromise::RethrowError() {
    if (m_Error) std::rethrow_exception(std::exchange(m_Error, nullptr));
}

void RoutinePromise::BeginWait(Wait& wait) {
    m_Wait = &wait;
    m_WaitFrame = Time::FrameCount();
}

bool RoutinePromise::IsWaitOver(Caller caller) {
    if (!m_Wait) return true;
    if (caller == Caller::EndOfFrame) return m_Wait->EndsAfterDrawing();
    // A routine started in an update of frame 7 reaches NextFrame inside Start; StepAll later in
    // frame 7 passes it by, and frame 8 resumes it. Steps by hand skip this test.
    if (caller == Caller::Frame && (m_Wait->EndsAfterDrawing() || m_WaitFrame == Time::FrameCount())) return false;
    try {
        return m_Wait->IsOver();
    } catch (...) {
        m_Error = std::current_exception();
        m_Abandoned = true;
        return false;
    }
}

bool RoutinePromise::StepChild(Caller caller, const RoutineRun* run) {
    if (!m_Child) return true;
    m_Child.m_Promise->Step(caller, run);
    if (!m_Child.IsDone()) return false;
    m_Error = std::exchange(m_Child.m_Promise->m_Error, nullptr);
    m_Child = {};
    return true;
}

void RoutinePromise::Step(Caller caller, const RoutineRun* run) {
    if (!m_Self.IsEmpty() && !m_Self.Get()) m_Abandoned = true;
    if (m_Stepping || IsDone()) return;

    m_Stepping = true;
    bool ready = IsWaitOver(caller);
    // A wait sets m_Wait and ends the loop. An awaited child does not, so it takes its first step
    // here at once, and if it finishes without waiting the parent goes on in the same step. The
    // run is tested after the child, which may have stopped it.
    while (ready && StepChild(caller, run) && (!run || run->IsRunning())) {
        m_Wait = nullptr;
        Coroutine().resume();
        ready = !Coroutine().done() && !m_Wait && (!run || run->IsRunning());
    }
    m_Stepping = false;
}

bool RoutineRun::IsRunning() const {
    return !Stopped && Owner && Owner->m_RoutineEpoch == Epoch && !Body.IsDone();
}

void RoutineRun::Step(RoutinePromise::Caller caller) {
    if (!IsRunning()) return;
    Body.m_Promise->Step(caller, this);
    if (Body.IsDone()) RunGuarded([this] { Body.m_Promise->RethrowError(); });
}

RoutineHandle RoutineRun::Start(Behaviour& owner, const Routine& body) {
    owner.SetBehaviourFlag(Behaviour::MayRunRoutines, true);
    const auto run = std::make_shared<RoutineRun>(RoutineRun{body, &owner, owner.m_RoutineEpoch});
    s_Runs.push_back(run);
    run->Step(RoutinePromise::Caller::Frame);
    return RoutineHandle(run);
}

void RoutineRun::StepAll(RoutinePromise::Caller caller) {
    // Runs started during the pass lie past the end taken here; Start has given them their first
    // step.
    for (size_t i = 0, end = s_Runs.size(); i < end; ++i) s_Runs[i]->Step(caller);

    // Dropping a run destroys the routine's locals, whose destructors may start more.
    for (size_t i = 0; i < s_Runs.size(); ++i) {
        // The slot is emptied before the run goes, since a destructor may append to s_Runs and
        // move its storage.
        if (!s_Runs[i]->IsRunning()) std::exchange(s_Runs[i], nullptr).reset();
    }
    std::erase(s_Runs, nullptr);
}

} // namespace engine
