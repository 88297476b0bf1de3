#pragma once

#include <string>

#include "core/messaging/messaging.h"
#include "engine/base/ref.h"
#include "liveops/challenges/challenge_progress.h"

class EventChallengesScheduleData;

/// What the live events tell the rest of the game. The phase kinds and `SendPhaseAnalytics` carry the `EventState`;
/// `ItemGenerated` and `ExchangeItems` an `InventoryTransaction`, which the inventory applies;
/// `ChallengesComponentProgressChanged` an `EventValueChange`, `ChallengeScheduleReached` an `EventScheduleChange`,
/// and the others nothing.
struct EventMessage : Messaging<EventMessage> {
    enum class Type {
        OnPrePhase = 0,
        OnMainPhase = 1,
        OnPostPhase = 2,
        OnEnded = 3,
        ItemGenerated = 4,
        ExchangeItems = 5,
        StoreOfferDisplayed = 6,
        StoreOfferClosed = 7,
        ChallengesComponentProgressChanged = 8,
        ChallengeScheduleReached = 9,
        ExchangesComponentUpdate = 10,
        MilestoneRewardClaimed = 11,
        SendPhaseAnalytics = 12,
    };

    /// The unsent progress of an event's challenges, which the battle keeps with the run.
    struct EventValueChange : IMessageData {
        std::string EventID;
        /// The challenges component's own map of challenge ID to value, not a copy.
        const ChallengeDeltas* Context = nullptr;
    };

    struct EventScheduleChange : IMessageData {
        std::string EventID;
        /// None when every schedule is open.
        Ref<EventChallengesScheduleData> NextTargetSchedule;
    };
};
