#include "core/options/debug_option.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/host/scenario_command.h"

/// Turns on the debug option of that name, as the debug menu shows it, with the text as its argument ("on" will do
/// for a switch); "" turns it off. Before the first wait it is set before the game starts, so that the boot options
/// take effect.
class OptionScenarioCommand : public engine::ScenarioCommand {
public:
    bool Step(engine::Scenario&) override {
        DebugOption& option = Find(Argument(0));
        const bool wanted = !Argument(1).empty();
        option.SetString(Argument(1));
        // A release build fixes most options, whatever is stored: a scenario that counts on one must not go on
        // without it.
        if (option.IsSet() != wanted) {
            throw engine::InvalidOperationException(Concat("The debug option \"", Argument(0), "\" cannot be turned ",
                                                           wanted ? "on" : "off", " in this build"));
        }
        return true;
    }

private:
    static DebugOption& Find(const std::string& name) {
        for (DebugOption* option : DebugOption::GetAllOptions()) {
            if (option->Name() == name || option->Name() == Concat("Release_", name)) return *option;
        }
        throw engine::ArgumentException(Concat("There is no debug option \"", name, "\""));
    }
};

QUOR_SCENARIO_COMMAND(OptionScenarioCommand, "option NAME TEXT...");
