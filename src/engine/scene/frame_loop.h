#pragma once

#include "engine/base/registered.h"

/// Has a plain function called in every frame: `QUOR_FRAME_HOOK(Layout, RebuildLayouts);` in a source file.
#define QUOR_FRAME_HOOK(phase, function)                                                         \
    static const ::engine::Registered<::engine::FrameHook> QUOR_JOIN(s_FrameHook, __COUNTER__) { \
        {                                                                                        \
            #function, ::engine::FramePhase::phase, &function                                    \
        }                                                                                        \
    }

namespace engine {

/// Where the rest of the engine joins a frame. The hooks of one phase run in the order of their names.
enum class FramePhase {
    /// First of all: input, transfers, loads, audio.
    Poll,
    /// After the first-run callbacks and the fixed steps: collision news.
    Physics,
    /// Then pointer events, before the updates.
    Pointer,
    /// After the updates and their routines, before the late updates: animation poses its models here.
    Animate,
    /// After the late updates, before destruction: work that takes things where the late updates left them (the
    /// trails take their heads).
    Late,
    /// After the late updates and destruction.
    Layout,
    Draw,
    /// Last of all, after the end-of-frame routines.
    Finish,
};

struct FrameHook {
    const char* Name;
    FramePhase Phase;
    void (*Run)();
};

class FrameLoop {
public:
    /// Runs one whole frame, `realSeconds` after the last.
    static void Step(float realSeconds);
    static bool IsInFrame();
    /// Has `ReleaseDestroyedObjects` run once this frame is over, or now if there is none.
    static void RequestRelease();
};

} // namespace engine
