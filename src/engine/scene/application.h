#pragma once

#include <functional>

#include "engine/base/event.h"
#include "engine/base/registered.h"

/// Has a plain function called once at start-up: `QUOR_LOAD_HOOK(BeforeFirstScene, Chrono::Initialize);`
#define QUOR_LOAD_HOOK(moment, function)                                                       \
    static const ::engine::Registered<::engine::LoadHook> QUOR_JOIN(s_LoadHook, __COUNTER__) { \
        {                                                                                      \
            #function, ::engine::LoadMoment::moment, &function                                 \
        }                                                                                      \
    }

namespace engine {

enum class LoadMoment { ApplicationStart, BeforeFirstScene, AfterFirstScene };

struct LoadHook {
    const char* Name;
    LoadMoment Moment;
    void (*Run)();
};

/// The life of the program: start, pause, focus and quit.
class Application {
public:
    /// Runs the load hooks around the loading of the first scene.
    static void Launch(const std::function<void()>& loadFirstScene);
    /// The hooks of one moment, in the order of their names.
    static void RunLoadHooks(LoadMoment moment);

    /// Asks the host to end after this frame.
    static void Quit(int exitCode = 0);
    static bool IsQuitRequested();
    static int ExitCode();

    /// The package name under which the app stores know the game.
    static constexpr const char* Identifier() { return "com.harnvik.quor"; }

    static bool IsPaused();
    static bool IsFocused();
    /// Frames a second; -1 leaves it to the display.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int rate);

    /// Each is raised after the matching callback of the active behaviours.
    static Event<bool>& PauseChanged();
    static Event<bool>& FocusChanged();
    static Event<>& Quitting();
    /// The operating system is short of memory. Phone hosts raise it; the desktop never does.
    static Event<>& LowMemory();

    // For the host and for tests.
    static void NotifyPause(bool paused);
    static void NotifyFocus(bool focused);
    static void NotifyQuit();
    static void NotifyLowMemory();
};

} // namespace engine
