#pragma once

#include <string>

/// The arithmetic of the account's level, which is the count of a key, and of its experience.
class AccountLevelService {
public:
    static int GetCurrentLevelIndex();
    static int GetCurrentExperience();
    static bool IsMaxLevel();
    /// False, with 0, for an index that has no row.
    static bool TryGetRequiredExperienceForLevelIndex(int index, int& xp);
    /// The highest level whose required experience this reaches; 0 below the first.
    static int GetLevelIndexForExperience(int xp);
    /// The fraction of the way to the next level. It passes 1 until that level is granted, and is 1 at the last.
    static float GetCurrentExperienceAsPercent(int additionalExp);
    static std::string GetLevelString(int level) { return std::to_string(level + 1); }
    static std::string GetCurrentLevelString() { return GetLevelString(GetCurrentLevelIndex()); }
    // TODO(meta/level): make this the director that queues the level-up menus, with the queries that those need.
};
