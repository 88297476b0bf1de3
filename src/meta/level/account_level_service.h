#pragma once

#include <string>

#include "core/services/director.h"
#include "core/states/game_state_message.h"

class InventoryTransaction;

/// The arithmetic of the account's level, which is the count of a key, and of its experience; and the queue of the
/// level-up menus that the player has not seen yet. Created at the login and kept in the hub and in runs, it keeps the
/// last change of experience in the account's preferences and, at each arrival in the hub, queues one menu for every
/// level step not yet shown.
class AccountLevelService : public IDirector {
    QUOR_TYPE(AccountLevelService);

public:
    /// The account preference that holds the change of experience of the last transaction that had one.
    static constexpr const char* DeltaXPID = "DeltaXP";

    static int GetCurrentLevelIndex();
    static int GetCurrentExperience();
    static bool IsMaxLevel();
    static bool IsPastMaxLevel(int level);
    /// False, with 0, for an index that has no row.
    static bool TryGetRequiredExperienceForLevelIndex(int index, int& xp);
    static bool TryGetRequiredExperienceForThisLevelIndex(int& xp);
    static bool TryGetRequiredExperienceForNextLevelIndex(int& xp);
    /// The requirement of the last level, 0 without one.
    static int GetMaxExperience();
    /// The highest level whose required experience this reaches; -1 below the first.
    static int GetLevelFromExperience(int xp);
    /// The fraction of the way to the next level. It passes 1 until that level is granted, and is 1 at the last.
    static float GetCurrentExperienceAsPercent(int additionalExp);

    /// The count of level steps that the player has been shown.
    static int GetLastSeenLevelUpSequence();
    static bool TryGetXPLastSeenLevelUpSequence(int& xp, int offset);
    /// The change of experience of the last transaction that had one; 0 before any.
    static int GetXPDelta();
    static int GetXPBeforeLastLevelUp() { return GetCurrentExperience() - GetXPDelta(); }
    /// How far the bar of the last seen level stood before the last gain.
    static float GetLastExperienceAsPercent();

    static std::string GetLevelString(int level) { return std::to_string(level + 1); }
    static std::string GetCurrentLevelString() { return GetLevelString(GetCurrentLevelIndex()); }

    /// Queues a level-up menu for each step not yet shown, oldest first; false when there is none.
    static bool TryShowLevelUpSequence();
    /// Counts one more step as shown, through a claimed token.
    static void IncrementLastSeenLevelUpSequence();

    void OnCreate() override;
    void OnDestroy() override;

private:
    static void SetDeltaXP(const InventoryTransaction& transaction);
    static void OnGameStateTransitionStarted(const GameStateMessage::StateChange& change);
    static bool TryGetShare(int experience, int index, float& share);
};
