#include "engine/host/scenario_command.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "liveops/breadcrumbs/breadcrumb.h"

/// Waits for the account, and files a New breadcrumb of that ID under a tag.
class NewBreadcrumbCommand : public engine::ScenarioCommand {
    bool Step(engine::Scenario&) override {
        if (!Director::Exists<AccountBreadcrumbs>()) return Waiting("there are no breadcrumbs");
        Breadcrumb::GetOrCreate(Argument(0), true, false, {Argument(1)});
        return true;
    }
};

QUOR_SCENARIO_COMMAND(NewBreadcrumbCommand, "new-breadcrumb ID TAG");
