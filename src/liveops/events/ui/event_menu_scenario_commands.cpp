#include "core/services/director.h"
#include "engine/base/exception.h"
#include "engine/host/scenario_command.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_ui.h"
#include "liveops/events/event_state.h"

/// Opens the menu of the account's event that its UI component of that menu name opens, as the event list's widget
/// of that component does, once the account holds the event.
class OpenEventMenuCommand : public engine::ScenarioCommand {
    bool Step(engine::Scenario&) override {
        const Ref<AccountEvents> events = Director::Get<AccountEvents>();
        if (!events) return Waiting("there is no account");
        Ref<EventState> state;
        if (!events->TryGetEvent(Argument(0), state)) return Waiting("the account does not hold the event");
        for (const Ref<EventComponentUIController>& ui : state->GetControllers<EventComponentUIController>()) {
            const Ref<EventComponentUIData> row = ui->Data();
            if (!row || row->MainMenuPrefabName() != Argument(1)) continue;
            ui->OpenMenu();
            return true;
        }
        throw engine::InvalidOperationException("The event has no UI component that opens " + Argument(1));
    }
};

QUOR_SCENARIO_COMMAND(OpenEventMenuCommand, "open-event-menu ID MENU");
