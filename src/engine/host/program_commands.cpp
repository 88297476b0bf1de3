// The scenario commands that concern the program as a whole.

#include "engine/base/exception.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/screen.h"
#include "engine/host/scenario.h"
#include "engine/input/input.h"
#include "engine/net/reachability.h"
#include "engine/scene/application.h"

namespace engine {

/// Lets unscaled time pass.
class WaitCommand : public ScenarioCommand {
    void Check() const override { Number(0); }

    bool Step(Scenario& scenario) override {
        scenario.AllowTime(Number(0));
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
        Screen::SetDisplaySize(ToInt(Number(0)), ToInt(Number(1)));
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

/// Ends the program.
class QuitCommand : public ScenarioCommand {
    bool Step(Scenario&) override {
        Application::Quit();
        return true;
    }
};

/// Waits for the game to end the program.
class WaitQuitCommand : public ScenarioCommand {
    bool Step(Scenario&) override { return Application::IsQuitRequested(); }
};

} // namespace engine

QUOR_SCENARIO_COMMAND(engine::WaitCommand, "wait SECONDS");
QUOR_SCENARIO_COMMAND(engine::TimeoutCommand, "timeout SECONDS");
QUOR_SCENARIO_COMMAND(engine::ExpectErrorCommand, "expect-error TEXT...");
QUOR_SCENARIO_COMMAND(engine::AllowErrorCommand, "allow-error TEXT...");
QUOR_SCENARIO_COMMAND(engine::BackCommand, "back");
QUOR_SCENARIO_COMMAND(engine::NetworkCommand, "network on|off");
QUOR_SCENARIO_COMMAND(engine::ScreenSizeCommand, "screen WIDTH HEIGHT");
QUOR_SCENARIO_COMMAND(engine::SafeAreaCommand, "safe-area TOP BOTTOM");
QUOR_SCENARIO_COMMAND(engine::ScreenshotCommand, "screenshot FILE...");
QUOR_SCENARIO_COMMAND(engine::QuitCommand, "quit");
QUOR_SCENARIO_COMMAND(engine::WaitQuitCommand, "wait-quit");
