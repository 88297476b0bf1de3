#pragma once

#include <string>

#include "core/messaging/messaging.h"
#include "liveops/challenges/challenge_progress.h"

/// What the tasks tell the rest of the game. `OnPaused`, `OnActive`, `OnEnded` and `OnDestroy` carry the
/// `TaskController`, `TaskReset` the reset rewards' `InventoryTransaction`; `ChallengesComponentProgressChanged`
/// carries a `TaskValueChange` in a battle and the empty record after a claim, and `MilestoneRewardClaimed` the empty
/// record.
struct TaskMessage : Messaging<TaskMessage> {
    enum class Type {
        OnPaused = 0,
        OnActive = 1,
        OnEnded = 2,
        OnDestroy = 3,
        ChallengesComponentProgressChanged = 4,
        MilestoneRewardClaimed = 5,
        TaskReset = 6,
    };

    /// A task's pending deltas, which the battle keeps with the run.
    struct TaskValueChange : IMessageData {
        std::string TaskID;
        const ChallengeDeltas* Context = nullptr;
    };
};
