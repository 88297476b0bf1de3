#pragma once

#include <string>
#include <utility>
#include <vector>

#include "liveops/events/components/event_component_challenges.h"
#include "liveops/events/components/event_component_ui.h"
#include "liveops/events/event_state.h"

namespace test {

/// An event of the harvest looks, in Main since a minute ago, with these components, each with its state as JSON
/// text (empty for none). The tables must be loaded.
Ref<EventState> MakeRunningEvent(const std::string& eventID,
                                 const std::vector<std::pair<std::string, std::string>>& components);

/// Such events, each with its components, held by the account's events as one server update brings them, so that
/// runs of them find them; the update ends any other event the account held. Live events must be unlocked.
using RunningEvents = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;
void HoldRunningEvents(const RunningEvents& events);

/// Unlocks live events and holds one running event "Ev" with the challenges component "EvCh_Harvest": its
/// controller, or none when the event or the controller could not be made.
Ref<EventComponentChallengesController> HoldHarvestChallenges();

/// The UI component of an event that works with all of its controllers.
class WholeEventUI : public IEventUIController {
public:
    explicit WholeEventUI(Ref<EventState> event) : m_Event(std::move(event)) {}
    std::string EventID() const override { return m_Event->EventID(); }
    EventTiming Timing() const override { return m_Event->Timing(); }
    Ref<EventState> Event() const override { return m_Event; }
    Ref<EventVisData> VisData() const override { return m_Event->PrimaryVisData(); }
    std::vector<Ref<EventControllerBase>> FilteredControllers() const override { return m_Event->Controllers(); }

private:
    Ref<EventState> m_Event;
};

} // namespace test
