#include "core/services/director.h"
#include "engine/host/scenario_command.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_small_components.h"
#include "liveops/events/event_state.h"

/// Starts a run of the account's event in its chapter, as the play button of the event's chapter menu does, once the
/// account holds the event.
class PlayEventCommand : public engine::ScenarioCommand {
    bool Step(engine::Scenario&) override {
        const Ref<AccountEvents> events = Director::Get<AccountEvents>();
        if (!events) return Waiting("there is no account");
        Ref<EventState> state;
        if (!events->TryGetEvent(Argument(0), state)) return Waiting("the account does not hold the event");
        Ref<IEventChapterController> chapter;
        if (!state->TryGetController(chapter)) return Waiting("the event plays no chapter");
        chapter->Play({});
        return true;
    }
};

QUOR_SCENARIO_COMMAND(PlayEventCommand, "play-event ID");
