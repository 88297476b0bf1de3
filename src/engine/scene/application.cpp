/*
 * Holds the process-wide state of the running program and passes its changes on to behaviours and
 * event listeners. The host reports through the `Notify` methods, and most of these go through
 * `Broadcast`, which calls the behaviours first and the event last. `Quit` only records a request
 * for the host to poll; the quit callbacks run when `NotifyQuit` is called.
 */
#include "engine/scene/application.h"

#include "engine/base/guarded.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

bool s_QuitRequested = false;
int s_ExitCode = 0;
bool s_Paused = false;
bool s_Focused = true;
int s_TargetFrameRate = -1;

template <class... Args>
void Broadcast(void (Behaviour::*callback)(Args...), const Event<Args...>& event, Args... args) {
    for (const Ref<Behaviour>& behaviour : FindObjectsOfType<Behaviour>()) {
        // The list is gathered before the first callback runs, and a callback may affect later
        // entries, so each is tested just before its turn. Each call is guarded on its own.
        if (behaviour) RunGuarded([&] { (*behaviour.*callback)(args...); });
    }
    RunGuarded([&] { event(args...); });
}

} // namespace

void Application::Launch(const std::function<void()>& loadFirstScene) {
    RunLoadHooks(LoadMoment::ApplicationStart);
    RunLoadHooks(LoadMoment::BeforeFirstScene);
    // Not guarded, unlike the hooks: an exception here leaves `Launch`, and the `AfterFirstScene`
    // hooks do not run.
    loadFirstScene();
    RunLoadHooks(LoadMoment::AfterFirstScene);
}

void Application::RunLoadHooks(LoadMoment moment) {
    for (const LoadHook* hook : Registered<LoadHook>::All()) {
        if (hook->Moment == moment) RunGuarded(hook->Run);
    }
}

void Application::Quit(int exitCode) {
    // A later call replaces the exit code, but nothing here takes the request back.
    s_QuitRequested = true;
    s_ExitCode = exitCode;
}

bool Application::IsQuitRequested() {
    return s_QuitRequested;
}

int Application::ExitCode() {
    return s_ExitCode;
}

bool Application::IsPaused() {
    return s_Paused;
}

bool Application::IsFocused() {
    return s_Focused;
}

int Application::TargetFrameRate() {
    return s_TargetFrameRate;
}

void Application::SetTargetFrameRate(int rate) {
    s_TargetFrameRate = rate;
}

Event<bool>& Application::PauseChanged() {
    // Made on first use, so a listener can be added even while other statics are being set up.
    static Event<bool> event;
    return event;
}

Event<bool>& Application::FocusChanged() {
    static Event<bool> event;
    return event;
}

Event<>& Application::Quitting() {
    static Event<> event;
    return event;
}

Event<>& Application::LowMemory() {
    static Event<> event;
    return event;
}

void Application::NotifyPause(bool paused) {
    // The new state is stored before the broadcast, so `IsPaused` is already right inside a
    // callback. Repeating the same state raises nothing.
    if (std::exchange(s_Paused, paused) != paused) Broadcast(&Behaviour::OnApplicationPause, PauseChanged(), paused);
}

void Application::NotifyFocus(bool focused) {
    if (std::exchange(s_Focused, focused) != focused)
        Broadcast(&Behaviour::OnApplicationFocus, FocusChanged(), focused);
}

void Application::NotifyQuit() {
    // Keeps no record of earlier calls, so each call broadcasts again.
    Broadcast(&Behaviour::OnApplicationQuit, Quitting());
}

void Application::NotifyLowMemory() {
    // The first call fetches the event and the second raises it. Behaviours have no callback for
    // this.
    LowMemory()();
}

} // namespace engine
