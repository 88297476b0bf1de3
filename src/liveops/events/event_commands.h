#pragma once

#include "liveops/tasks/task_commands.h"

enum class EventPhase : int32_t;
class EventChallengeData;
class EventExchangeSetData;

/// One component of a server event: the ID of its row and its state, which the component's kind reads.
struct EventComponentStateServer : virtual Object {
    std::string component_id;
    /// Null for kinds without state.
    engine::Json state_json;
};

/// One event as the server holds it for the account. The four moments are signed 32-bit on the wire.
struct EventStateServer : virtual Object {
    using Components = OrderedMap<std::string, Ref<EventComponentStateServer>>;

    std::string event_id;
    std::string vis_data_id;
    /// "pre phase", "main phase", "post phase" or "ends".
    std::string state;
    int32_t pre_ts = 0;
    int32_t start_ts = 0;
    int32_t end_ts = 0;
    int32_t post_ts = 0;
    bool hidden = false;
    Components components;
    /// The server has converted the event's leftover currencies; the conversion is `expiration_exchanges`.
    bool is_exchanged = false;
    Inventory expiration_exchanges;

    /// `None` for a missing or unknown text.
    EventPhase GetPhase() const;
    bool IsEnded() const { return state == "ends"; }
    bool IsEndedOrHidden() const { return IsEnded() || hidden; }
};

struct EventsStateServer : virtual Object {
    using Events = OrderedMap<std::string, Ref<EventStateServer>>;

    Events events;
    ServerItems updated;
    ServerItems rewards;
};

/// The exchanges component's state: the purchases since the last refresh, and when the next refresh comes.
struct EventComponentExchangesServerState : virtual Object {
    OrderedMap<std::string, int32_t> purchase_counts;
    int64_t refresh_ts = 0;
};

struct EventComponentChallengeClaimResponse : UseItemDispenserResponse {};

struct EventComponentExchangesServerResponse : virtual Object {
    Ref<EventComponentExchangesServerState> exchange_update;
    ServerItems rewards;
};

struct EventDevModes {
    int32_t event_exchange = 0;
};

struct EventComponentTimerCheatResponse : virtual Object {
    Ref<EventComponentExchangesServerState> exchange_update;
    EventDevModes dev_modes;
};

namespace QuorRPC::Command {

/// Answered by `EventsStateServer`.
class UpdateEventsState : public Online {
public:
    UpdateEventsState();
};

/// Answered by `GenerateItemsResponse`.
class GenerateEventItemsRequest : public Online {
public:
    GenerateEventItemsRequest(std::string_view eventID, std::string_view componentID);
};

class EventChallengeUpdateRequest : public Online {
public:
    EventChallengeUpdateRequest(std::string_view eventID, std::string_view componentID,
                                const ChallengeCounts& currentProgress);
};

/// Answered by `EventComponentChallengeClaimResponse`.
class EventChallengeClaimRequest : public Online {
public:
    EventChallengeClaimRequest(std::string_view eventID, std::string_view componentID,
                               const Ref<EventChallengeData>& data);

    const Ref<EventChallengeData>& Data() const { return m_Data; }

private:
    Ref<EventChallengeData> m_Data;
};

/// Answered by `EventComponentExchangesServerResponse`.
class EventExchangeRequest : public Online {
public:
    EventExchangeRequest(std::string_view eventID, std::string_view componentID, const Ref<EventExchangeSetData>& data);

    const Ref<EventExchangeSetData>& Data() const { return m_Data; }

private:
    Ref<EventExchangeSetData> m_Data;
};

/// Answered by `EventComponentTimerCheatResponse`.
class EventExchangeTimerCheatRequest : public Online {
public:
    EventExchangeTimerCheatRequest(std::string_view eventID, std::string_view componentID, int32_t frequency);
};

} // namespace QuorRPC::Command
