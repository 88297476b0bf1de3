#include "core/services/director.h"
#include "engine/base/format.h"
#include "engine/host/scenario.h"
#include "engine/host/scenario_command.h"
#include "items/generators/account_item_generator.h"

/// Waits until the next batch of an item generator is at least that many seconds away, through the batch that is due
/// sooner if there is one, so that the stretch that follows has none. How far away the batch of a returning player is
/// depends on how long ago, by the device's clock, the last launch made the one before.
class WaitGeneratorScenarioCommand : public engine::ScenarioCommand {
    void Check() const override { Number(1); }

    bool Step(engine::Scenario& scenario) override {
        const Ref<AccountItemGenerator> generators = Director::Get<AccountItemGenerator>();
        int64_t seconds = 0;
        if (!generators || !generators->TryGetRemainingTime(Argument(0), seconds))
            return Waiting("the generator has not started");
        if (static_cast<float>(seconds) >= Number(1)) return true;
        // A batch due sooner comes within that time.
        scenario.AllowTime(Number(1));
        return Waiting(Format("its next batch is {0} s away", seconds));
    }
};

QUOR_SCENARIO_COMMAND(WaitGeneratorScenarioCommand, "wait-generator ID SECONDS");
