#include <chrono>

#include "core/services/director.h"
#include "debug/commands/dev_commands.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/host/scenario_command.h"
#include "engine/reflect/enum.h"
#include "liveops/events/account_events.h"
#include "network/backend_scenario_command.h"

/// Schedules a live event for the account through the development command, its phases so many seconds long from
/// now, and waits until the account holds it.
class ScheduleEventCommand : public engine::ScenarioCommand {
    bool Step(engine::Scenario&) override {
        const Ref<AccountEvents> events = Director::Get<AccountEvents>();
        if (!events) return Waiting("there is no account");
        if (!AccountEvents::IsFeatureUnlocked()) return Waiting("live events are locked");
        if (!m_Sent) {
            m_Sent = true;
            const QuorRPC::Command::EventSchedule schedule(std::stoi(Argument(1)), std::stoi(Argument(2)),
                                                           std::stoi(Argument(3)), std::stoi(Argument(4)));
            events->_CheatScheduleEvent(Argument(0), schedule, nullptr);
        }
        Ref<EventState> state;
        return events->TryGetEvent(Argument(0), state) || Waiting("the server has not scheduled it");
    }

    bool m_Sent = false;
};

/// Waits until the account's event is in that phase by the clock, or, for "Ended", is no longer held.
class WaitEventPhaseCommand : public engine::ScenarioCommand {
    bool Step(engine::Scenario&) override {
        const Ref<AccountEvents> events = Director::Get<AccountEvents>();
        if (!events) return Waiting("there is no account");
        Ref<EventState> state;
        if (!events->TryGetEvent(Argument(0), state)) {
            return Argument(1) == "Ended" || Waiting("the account does not hold the event");
        }
        const std::string phase(engine::EnumName(state->Timing().CurrentPhase()));
        return (phase == Argument(1) && !events->UpdateInProgress()) || Waiting("it is in " + phase);
    }
};

/// Fetches the events' state, as the hub does when it loads, and waits for the reply.
class FetchEventsCommand : public engine::ScenarioCommand {
    bool Step(engine::Scenario&) override {
        const Ref<AccountEvents> events = Director::Get<AccountEvents>();
        if (!events) return Waiting("there is no account");
        if (!m_Sent) {
            m_Sent = true;
            events->TryUpdateEventState();
        }
        return !events->UpdateInProgress() || Waiting("there is no reply");
    }

    bool m_Sent = false;
};

/// Sets the local backend's clock to that many seconds into a phase (Pre, Main or Post) of the account's event. The
/// backend's clock runs on the machine's, so a scenario that moved it by a fixed offset would find the event elsewhere
/// the longer it ran; this places it from the event's own times.
class EventClockCommand : public engine::ScenarioCommand {
    void Check() const override {
        Number(2);
        if (Argument(1) != "Pre" && Argument(1) != "Main" && Argument(1) != "Post")
            throw engine::FormatException("the phase is Pre, Main or Post");
    }

    bool Step(engine::Scenario&) override {
        const Ref<AccountEvents> events = Director::Get<AccountEvents>();
        if (!events) return Waiting("there is no account");
        Ref<EventState> state;
        if (!events->TryGetEvent(Argument(0), state)) return Waiting("the account does not hold the event");
        const EventTiming& timing = state->Timing();
        const int64_t start = Argument(1) == "Pre"    ? timing.PreTime()
                              : Argument(1) == "Main" ? timing.StartTime()
                                                      : timing.EndTime();
        const int64_t now =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        SetBackendControl("clockOffset", engine::Json(start + static_cast<int64_t>(Number(2)) - now));
        return true;
    }
};

QUOR_SCENARIO_COMMAND(FetchEventsCommand, "fetch-events");
QUOR_SCENARIO_COMMAND(EventClockCommand, "event-clock ID PHASE SECONDS");
QUOR_SCENARIO_COMMAND(ScheduleEventCommand, "schedule-event ID DELAY PRE MAIN POST");
QUOR_SCENARIO_COMMAND(WaitEventPhaseCommand, "wait-event-phase ID PHASE");
