// The scenario commands that concern the program as a whole.

#include <chrono>
#include <csignal>
#include <ctime>
#include <fstream>
#include <map>
#include <string>

#include "engine/base/exception.h"
#include "engine/base/files.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/screen.h"
#include "engine/host/scenario.h"
#include "engine/input/input.h"
#include "engine/net/reachability.h"
#include "engine/scene/application.h"

namespace engine {

/// Lets unscaled time pass, in frames of FRAME seconds while nothing is in flight, if it is given.
class WaitCommand : public ScenarioCommand {
    void Check() const override {
        Number(0);
        if (HasArgument(1) && Number(1) <= 0) throw FormatException("a frame lasts more than 0 s");
    }

    bool Step(Scenario& scenario) override {
        scenario.AllowTime(Number(0));
        if (HasArgument(1)) scenario.SetFrameSeconds(Number(1));
        return scenario.Elapsed() >= Number(0);
    }
};

/// Sets how long each later command may wait.
class TimeoutCommand : public ScenarioCommand {
    void Check() const override { Number(0); }

    bool Step(Scenario& scenario) override {
        scenario.SetTimeout(Number(0));
        return true;
    }
};

/// Declares an error that must be logged before the scenario ends.
class ExpectErrorCommand : public ScenarioCommand {
    bool Step(Scenario& scenario) override {
        scenario.DeclareError(Argument(0), true);
        return true;
    }
};

/// Declares an error that may be logged.
class AllowErrorCommand : public ScenarioCommand {
    bool Step(Scenario& scenario) override {
        scenario.DeclareError(Argument(0), false);
        return true;
    }
};

/// Presses and releases the back key.
class BackCommand : public ScenarioCommand {
    bool Step(Scenario&) override {
        if (!std::exchange(m_Pressed, true)) Input::InjectBack();
        return !Input::HasPendingEvents() || Application::IsQuitRequested();
    }

    bool m_Pressed = false;
};

/// Takes the network away, or gives it back.
class NetworkCommand : public ScenarioCommand {
    void Check() const override {
        if (Argument(0) != "on" && Argument(0) != "off") throw FormatException("the network is \"on\" or \"off\"");
    }

    bool Step(Scenario&) override {
        OverrideReachability(Argument(0) == "off" ? std::optional(NetworkReachability::NotReachable) : std::nullopt);
        return true;
    }
};

/// Sets the display's size in pixels.
class ScreenSizeCommand : public ScenarioCommand {
    void Check() const override {
        for (const float side : {Number(0), Number(1)}) {
            if (side < 1 || side > Bitmap::MaxSide) throw FormatException("no screen has that size");
        }
    }

    bool Step(Scenario&) override {
        Screen::SetPhoneDisplaySize(ToInt(Number(0)), ToInt(Number(1)));
        return true;
    }
};

/// Takes pixels off the safe area, as a notch and a gesture bar do.
class SafeAreaCommand : public ScenarioCommand {
    void Check() const override {
        if (Number(0) < 0 || Number(1) < 0) throw FormatException("an inset cannot be negative");
    }

    bool Step(Scenario&) override {
        DisplayInfo display = Screen::Display();
        display.InsetTop = ToInt(Number(0));
        display.InsetBottom = ToInt(Number(1));
        Screen::SetDisplay(display);
        return true;
    }
};

/// Saves a PNG of the screen, after one more frame has laid out whatever the commands before it changed.
class ScreenshotCommand : public ScenarioCommand {
    bool Step(Scenario& scenario) override {
        if (scenario.Elapsed() == 0) return false;
        Graphics::Capture().SavePng(Argument(0));
        return true;
    }
};

/// Writes how many objects live, in all and by class, one "name count" a line after the total; in a development build,
/// which counts them.
class CountObjectsCommand : public ScenarioCommand {
    bool Step(Scenario&) override {
        const std::map<std::string, int> counts = CountLiveObjects();
        int total = 0;
        std::string lines;
        for (const auto& [name, count] : counts) {
            total += count;
            lines += name + " " + std::to_string(count) + "\n";
        }
        WriteFileAtomic(Argument(0), "total " + std::to_string(total) + "\n" + lines);
        return true;
    }
};

/// Appends "LABEL wall-ms cpu-ms" to the file: the real and the process time since the last such line, or since the
/// start. For figures that a person reads; a scenario asserts no time.
class StopwatchCommand : public ScenarioCommand {
    bool Step(Scenario&) override {
        const auto wall = std::chrono::steady_clock::now();
        const std::clock_t cpu = std::clock();
        const double wallMs = std::chrono::duration<double, std::milli>(wall - s_LastWall).count();
        const double cpuMs = 1000.0 * static_cast<double>(cpu - s_LastCpu) / CLOCKS_PER_SEC;
        s_LastWall = wall;
        s_LastCpu = cpu;
        std::ofstream(Argument(0), std::ios::app) << fmt::format("{} {:.1f} {:.1f}\n", Argument(1), wallMs, cpuMs);
        return true;
    }

    static inline std::chrono::steady_clock::time_point s_LastWall = std::chrono::steady_clock::now();
    static inline std::clock_t s_LastCpu = 0;
};

/// Ends the program.
class QuitCommand : public ScenarioCommand {
    bool Step(Scenario&) override {
        Application::Quit();
        return true;
    }
};

/// Ends the program at once, as the system ends an app in the background: nothing more is written or sent.
class KillCommand : public ScenarioCommand {
    bool Step(Scenario&) override {
        std::raise(SIGKILL);
        return true;
    }
};

/// Waits for the game to end the program.
class WaitQuitCommand : public ScenarioCommand {
    bool Step(Scenario&) override { return Application::IsQuitRequested(); }
};

} // namespace engine

QUOR_SCENARIO_COMMAND(engine::WaitCommand, "wait SECONDS [FRAME]");
QUOR_SCENARIO_COMMAND(engine::TimeoutCommand, "timeout SECONDS");
QUOR_SCENARIO_COMMAND(engine::ExpectErrorCommand, "expect-error TEXT...");
QUOR_SCENARIO_COMMAND(engine::AllowErrorCommand, "allow-error TEXT...");
QUOR_SCENARIO_COMMAND(engine::BackCommand, "back");
QUOR_SCENARIO_COMMAND(engine::NetworkCommand, "network on|off");
QUOR_SCENARIO_COMMAND(engine::ScreenSizeCommand, "screen WIDTH HEIGHT");
QUOR_SCENARIO_COMMAND(engine::SafeAreaCommand, "safe-area TOP BOTTOM");
QUOR_SCENARIO_COMMAND(engine::ScreenshotCommand, "screenshot FILE...");
QUOR_SCENARIO_COMMAND(engine::CountObjectsCommand, "count-objects FILE...");
QUOR_SCENARIO_COMMAND(engine::StopwatchCommand, "stopwatch FILE LABEL");
QUOR_SCENARIO_COMMAND(engine::QuitCommand, "quit");
QUOR_SCENARIO_COMMAND(engine::KillCommand, "kill");
QUOR_SCENARIO_COMMAND(engine::WaitQuitCommand, "wait-quit");
