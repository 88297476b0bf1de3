// Scenario commands that work the cheat menu as a tester does: they open it on a page, and press or type into the
// controls of the last drawn pass by the text that they show.

#include <optional>

#include "debug/cheatmenu/cheat_menu.h"
#include "debug/cheatmenu/cheat_menu_input.h"
#include "engine/base/format.h"
#include "engine/host/scenario_command.h"
#include "engine/input/input.h"

namespace {

using engine::GuiControl;
using engine::Input;

/// Waits for a control that is drawn in the same place in two passes running, then touches it; one that lies scrolled
/// out of sight is first brought into it with the wheel.
class CheatControlCommand : public engine::ScenarioCommand {
protected:
    virtual const GuiControl* Find() const = 0;
    virtual void Touch(const GuiControl& control) = 0;

private:
    bool Step(engine::Scenario&) override {
        if (m_Touched) return !Input::HasPendingEvents();
        const GuiControl* control = Find();
        if (!control) return Waiting("the cheat menu shows no such control");
        if (!control->Visible) {
            m_Area.reset();
            if (!CheatMenuInput::ScrollTowards(*control)) return Waiting("the control is out of sight");
            return Waiting("scrolling the page to the control");
        }
        if (!control->Enabled) return Waiting("the control is disabled");
        const std::optional<Rect> previous = std::exchange(m_Area, control->Area);
        if (previous != m_Area) return Waiting("the control is moving");
        Touch(*control);
        m_Touched = true;
        return false;
    }

    std::optional<Rect> m_Area;
    bool m_Touched = false;
};

} // namespace

/// Opens the cheat menu on its list, or on the page of that name once it is listed.
class CheatMenuCommand : public engine::ScenarioCommand {
    bool Step(engine::Scenario&) override {
        if (!CheatMenu::Exists()) return Waiting("there is no cheat menu");
        const Ref<CheatMenu> menu = CheatMenu::Instance();
        if (!HasArgument(0)) {
            menu->Open();
            menu->ShowList();
            return true;
        }
        return menu->ShowPage(Argument(0)) || Waiting(Concat("no listed page is called \"", Argument(0), "\""));
    }
};

/// Presses the button that shows this text, scrolling its page to it first when it lies below the fold.
class CheatPressCommand : public CheatControlCommand {
    const GuiControl* Find() const override { return CheatMenuInput::FindNth(Argument(0), 1); }
    void Touch(const GuiControl& control) override { CheatMenuInput::Press(control); }
};

/// Presses the Nth button that shows this text, counted down the whole page, scrolled to as `cheat-press` is.
class CheatPressNthCommand : public CheatControlCommand {
    const GuiControl* Find() const override {
        return CheatMenuInput::FindNth(Argument(1), static_cast<int>(Number(0)));
    }
    void Touch(const GuiControl& control) override { CheatMenuInput::Press(control); }
};

/// Waits until the cheat menu shows this text, in any control; a page that holds it below the fold is scrolled to it.
class CheatExpectCommand : public engine::ScenarioCommand {
    bool Step(engine::Scenario&) override {
        using Kind = GuiControl::Kind;
        const GuiControl* control =
            CheatMenuInput::FindDrawn(Argument(0), {Kind::Label, Kind::Button, Kind::Toggle, Kind::TextField});
        if (control && control->Visible) return true;
        if (control) CheatMenuInput::ScrollTowards(*control);
        return Waiting(Concat("the cheat menu does not show \"", Argument(0), "\""));
    }
};

/// Replaces the text of the field that follows the label.
class CheatTypeCommand : public CheatControlCommand {
    const GuiControl* Find() const override { return CheatMenuInput::FindFieldAfter(Argument(0)); }
    void Touch(const GuiControl& control) override { CheatMenuInput::Type(control, Argument(1)); }
};

QUOR_SCENARIO_COMMAND(CheatMenuCommand, "cheat-menu [PAGE]");
QUOR_SCENARIO_COMMAND(CheatPressCommand, "cheat-press LABEL...");
QUOR_SCENARIO_COMMAND(CheatPressNthCommand, "cheat-press-nth N LABEL...");
QUOR_SCENARIO_COMMAND(CheatExpectCommand, "cheat-expect TEXT...");
QUOR_SCENARIO_COMMAND(CheatTypeCommand, "cheat-type LABEL TEXT...");
