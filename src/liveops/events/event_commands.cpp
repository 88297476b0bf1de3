/*
 * Registers the server's event messages for reflection and builds the online commands that read or
 * change event state. A command passes its name and a Read or Write type to Online, then fills its
 * payload in the constructor. The five commands that act on a component all send the event ID and
 * the component ID, followed by what is special to them. Phase texts from the server become
 * EventPhase values in GetPhase.
 */
#include "liveops/events/event_commands.h"

#include "engine/reflect/register.h"
#include "liveops/events/components/event_component_challenges.h"
#include "liveops/events/event_exchange_set_data.h"
#include "liveops/events/event_timing.h"

QUOR_REGISTER(EventComponentStateServer) {
    QUOR_FIELDS(component_id, state_json);
}

QUOR_REGISTER(EventStateServer) {
    QUOR_FIELDS(event_id, vis_data_id, state, pre_ts, start_ts, end_ts, post_ts, hidden, components, is_exchanged,
                expiration_exchanges);
}

QUOR_REGISTER(EventComponentExchangesServerState) {
    QUOR_FIELDS(purchase_counts, refresh_ts);
}

// Matches the text exactly, including case and spaces: "main phase" gives Main, while "main" or an
// empty text gives None. IsEnded compares the same "ends" text, so the two must change together.
EventPhase EventStateServer::GetPhase() const {
    if (state == "ends") return EventPhase::Ended;
    if (state == "pre phase") return EventPhase::Pre;
    if (state == "main phase") return EventPhase::Main;
    if (state == "post phase") return EventPhase::Post;
    return EventPhase::None;
}

QUOR_REGISTER(EventsStateServer) {
    QUOR_FIELDS(events, updated, rewards);
}

// The body is empty because the struct adds no fields to UseItemDispenserResponse.
QUOR_REGISTER(EventComponentChallengeClaimResponse) {}

QUOR_REGISTER(EventComponentExchangesServerResponse) {
    QUOR_FIELDS(exchange_update, rewards);
}

QUOR_REGISTER(EventDevModes) {
    QUOR_FIELDS(event_exchange);
}

QUOR_REGISTER(EventComponentTimerCheatResponse) {
    QUOR_FIELDS(exchange_update, dev_modes);
}

namespace QuorRPC::Command {

// The one Read command here. It has no payload, so it names no single event.
UpdateEventsState::UpdateEventsState() : Online("event.get_state", CommandType::Read) {}

GenerateEventItemsRequest::GenerateEventItemsRequest(std::string_view eventID, std::string_view componentID)
    : Online("event.item_generate", CommandType::Write) {
    AddToPayload("event_id", eventID);
    AddToPayload("component_id", componentID);
}

EventChallengeUpdateRequest::EventChallengeUpdateRequest(std::string_view eventID, std::string_view componentID,
                                                         const ChallengeCounts& currentProgress)
    : Online("event.challenge_update", CommandType::Write) {
    AddToPayload("event_id", eventID);
    AddToPayload("component_id", componentID);
    AddToPayload("current_progress", currentProgress);
}

// The data must not be null, since its ID goes into the payload. The command also keeps the
// reference, so Data() can later tell which challenge was claimed.
EventChallengeClaimRequest::EventChallengeClaimRequest(std::string_view eventID, std::string_view componentID,
                                                       const Ref<EventChallengeData>& data)
    : Online("event.challenge_claim", CommandType::Write), m_Data(data) {
    AddToPayload("event_id", eventID);
    AddToPayload("component_id", componentID);
    AddToPayload("challenge_id", data->ID());
}

// As with a claim, the set must not be null and stays available through Data().
EventExchangeRequest::EventExchangeRequest(std::string_view eventID, std::string_view componentID,
                                           const Ref<EventExchangeSetData>& data)
    : Online("event.exchange", CommandType::Write), m_Data(data) {
    AddToPayload("event_id", eventID);
    AddToPayload("component_id", componentID);
    AddToPayload("exchange_id", data->ID());
}

EventExchangeTimerCheatRequest::EventExchangeTimerCheatRequest(std::string_view eventID, std::string_view componentID,
                                                               int32_t frequency)
    : Online("dev.set_event_exchange_timer", CommandType::Write) {
    AddToPayload("event_id", eventID);
    AddToPayload("component_id", componentID);
    AddToPayload("frequency", frequency);
}

} // namespace QuorRPC::Command
