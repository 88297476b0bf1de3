#include "data/tables/db_manager.h"
#include "data/values/global_tunables.h"
#include "engine/host/scenario_command.h"

/// Waits until there are no tables, as in the middle of a hotfix.
class WaitNoTablesCommand : public engine::ScenarioCommand {
    bool Step(engine::Scenario&) override { return !DBManager::IsDataAvailable() || Waiting("they are loaded"); }
};

/// Waits until a global tunable has that value in the live tables.
class ExpectTunableCommand : public engine::ScenarioCommand {
    bool Step(engine::Scenario&) override {
        const std::string value = GlobalTunableDB::GetString(Argument(0));
        return value == Argument(1) || Waiting("it is \"" + value + "\"");
    }
};

QUOR_SCENARIO_COMMAND(ExpectTunableCommand, "expect-tunable ID TEXT...");
QUOR_SCENARIO_COMMAND(WaitNoTablesCommand, "wait-no-tables");
