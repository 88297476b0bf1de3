#include "core/services/director.h"
#include "engine/host/scenario_command.h"
#include "liveops/dash/account_dash.h"

/// Waits until the dash has its info and owes the server nothing, so that no update of its progress leaves or comes
/// back in the stretch that follows: a wait on the dash's own state rather than on a span of time. A dash whose feature
/// is locked owes nothing.
class WaitDashScenarioCommand : public engine::ScenarioCommand {
    bool Step(engine::Scenario&) override {
        const Ref<AccountDash> dash = Director::Get<AccountDash>();
        if (!dash) return Waiting("there is no dash");
        if (!AccountDash::IsFeatureUnlocked()) return true;
        if (!dash->HasInfo()) return Waiting("the dash has no info");
        if (!dash->IsProgressSettled()) return Waiting("the dash's progress is not confirmed");
        return true;
    }
};

QUOR_SCENARIO_COMMAND(WaitDashScenarioCommand, "wait-dash");
