/*
 * Drives a frame as one fixed sequence in which registered hooks alternate with the behaviour
 * lists, the routines and destruction. Two flags carry the state: one bars nested steps, the other
 * holds a release request until the frame has ended. Objects destroyed on the way are let go after
 * the last phase.
 */
#include "engine/scene/frame_loop.h"

#include "engine/base/exception.h"
#include "engine/base/guarded.h"
#include "engine/base/heap_pages.h"
#include "engine/scene/frame_work.h"
#include "engine/scene/time.h"

namespace engine {

namespace {

bool s_InFrame = false;
bool s_ReleaseRequested = false;

void RunHooks(FramePhase phase) {
    // The hooks are copied at the first call, so one registered later is not run.
    static const std::vector<const FrameHook*> hooks = Registered<FrameHook>::All();
    for (const FrameHook* hook : hooks) {
        if (hook->Phase == phase) RunGuarded(hook->Run);
    }
}

void CleanUp() {
    Destruction::DropDestroyed();
    if (std::exchange(s_ReleaseRequested, false)) ReleaseDestroyedObjects();
}

} // namespace

void FrameLoop::Step(float realSeconds) {
    using Caller = detail::RoutinePromise::Caller;
    if (std::exchange(s_InFrame, true)) throw InvalidOperationException("A frame cannot be stepped inside a frame");

    Time::BeginFrame(realSeconds);
    RunHooks(FramePhase::Poll);
    UpdateLists::RunStarts();
    while (Time::NextFixedStep()) UpdateLists::RunFixedUpdates();
    RunHooks(FramePhase::Physics);
    RunHooks(FramePhase::Pointer);
    UpdateLists::RunUpdates();
    detail::RoutineRun::StepAll(Caller::Frame);
    RunHooks(FramePhase::Animate);
    UpdateLists::RunLateUpdates();
    RunHooks(FramePhase::Late);
    Destruction::Run();
    RunHooks(FramePhase::Layout);
    RunHooks(FramePhase::Draw);
    detail::RoutineRun::StepAll(Caller::EndOfFrame);
    RunHooks(FramePhase::Finish);

    // Cleared before the clean-up, so that a release requested by a destructor there runs at once
    // and is not left to the next frame.
    s_InFrame = false;
    CleanUp();
    HeapPages::AfterFrame();
}

bool FrameLoop::IsInFrame() {
    return s_InFrame;
}

void FrameLoop::RequestRelease() {
    s_ReleaseRequested = true;
    if (!s_InFrame) CleanUp();
}

} // namespace engine
