#pragma once

#include "network/commands/task_commands.h"

// TODO(liveops/events): give events and exchange_update their record types.

struct EventsStateServer : virtual Object {
    using Events = OrderedMap<std::string, engine::Json>;

    Events events;
    ServerItems updated;
    ServerItems rewards;
};

struct EventComponentChallengeClaimResponse : UseItemDispenserResponse {};

struct EventComponentExchangesServerResponse : virtual Object {
    engine::Json exchange_update;
    ServerItems rewards;
};

struct EventDevModes {
    int32_t event_exchange = 0;
};

struct EventComponentTimerCheatResponse : virtual Object {
    engine::Json exchange_update;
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
    // TODO(liveops/events): take the challenge row, and keep it as Data.
    EventChallengeClaimRequest(std::string_view eventID, std::string_view componentID, std::string_view challengeID);
};

/// Answered by `EventComponentExchangesServerResponse`.
class EventExchangeRequest : public Online {
public:
    // TODO(liveops/events): take the exchange set row, and keep it as Data.
    EventExchangeRequest(std::string_view eventID, std::string_view componentID, std::string_view exchangeID);
};

/// Answered by `EventComponentTimerCheatResponse`.
class EventExchangeTimerCheatRequest : public Online {
public:
    EventExchangeTimerCheatRequest(std::string_view eventID, std::string_view componentID, int32_t frequency);
};

} // namespace QuorRPC::Command
