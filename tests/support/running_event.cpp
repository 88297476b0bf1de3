/*
 * Puts live events into a running state without a server, by making the records that a server
 * would send. RunningRecord is the common source: MakeRunningEvent turns one into a state of its
 * own, while HoldRunningEvents hands a set of them to AccountEvents.
 */
#include "support/running_event.h"

#include "core/services/director.h"
#include "core/time/chrono.h"
#include "liveops/events/account_events.h"
#include "liveops/events/event_commands.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/feature_token_data.h"

namespace test {

namespace {

EventStateServer RunningRecord(const std::string& eventID,
                               const std::vector<std::pair<std::string, std::string>>& components) {
    EventStateServer record;
    record.event_id = eventID;
    record.vis_data_id = "EvVis_Harvest";
    const auto now = static_cast<int32_t>(Chrono::UtcNowTimestamp());
    record.state = "main phase";
    // The times surround the present: at 5000 the record has 4900, 4950, 6000 and 7000, so the
    // main phase has begun 50 seconds ago and lasts 1000 more.
    record.pre_ts = now - 100;
    record.start_ts = now - 50;
    record.end_ts = now + 1000;
    record.post_ts = now + 2000;
    for (const auto& [id, state] : components) {
        const auto component = New<EventComponentStateServer>();
        component->component_id = id;
        // An empty text leaves the state unset, which differs from "{}", an empty object.
        if (!state.empty()) component->state_json = engine::Json::Parse(state);
        record.components.emplace(id, component);
    }
    return record;
}

} // namespace

Ref<EventState> MakeRunningEvent(const std::string& eventID,
                                 const std::vector<std::pair<std::string, std::string>>& components) {
    return EventState::TryCreate(RunningRecord(eventID, components));
}

void HoldRunningEvents(const RunningEvents& events) {
    EventsStateServer::Events update;
    for (const auto& [eventID, components] : events)
        update.emplace(eventID, New<EventStateServer>(RunningRecord(eventID, components)));
    Director::Get<AccountEvents>()->UpdateState(update);
}

Ref<EventComponentChallengesController> HoldHarvestChallenges() {
    FeatureManager::Instance()->UpdateForceStatus(FeatureTokenData::EventsName,
                                                  FeatureManager::FeatureStatus::Unlocked);
    HoldRunningEvents({{"Ev", {{"EvCh_Harvest", "{}"}}}});
    Ref<EventState> event;
    Ref<EventComponentChallengesController> challenges;
    // The event is looked up first, as its controller is asked of it; a failure of either gives
    // null.
    if (!Director::Get<AccountEvents>()->TryGetEvent("Ev", event) || !event->TryGetController(challenges))
        return nullptr;
    return challenges;
}

} // namespace test
