#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "engine/host/window.h"

namespace engine {

class Scenario;

struct HostOptions {
    std::string Title;
    /// No window and no sound; layout and input are real, and only screenshots are drawn.
    bool Headless = false;
    /// Drives the run, and ends it. It must outlast the host.
    Scenario* Script = nullptr;
};

/// Runs the program's frames from launch to quit. There is one at a time.
class Host {
public:
    /// Throws `NotSupportedException` when the window cannot be opened.
    explicit Host(HostOptions options);
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    ~Host();

    /// Returns the program's exit code.
    int Run(const std::function<void()>& loadFirstScene);

    /// Whether a scenario drives the present run.
    static bool IsScripted();

private:
    using Clock = std::chrono::steady_clock;

    bool ShouldStop() const;
    void RunFrame();
    /// Waits until the next frame is due, and returns the seconds that it covers.
    float PaceToRealTime();

    HostOptions m_Options;
    std::optional<Window> m_Window;
    Clock::time_point m_LastFrame;
    Clock::time_point m_NextFrame;
};

} // namespace engine
