#pragma once

#include <array>

/// What holds a unit's intention lock. The numbers are only identities: `LockPriorityExtensions::ToInt` gives the
/// values that are compared.
enum class LockPriority {
    None = 0,
    BasicCombatAction = 1,
    Hit = 2,
    Death = 3,
    Move = 4,
    AutoBlock = 5,
    ImportantCombatAction = 6,
    BlockBreak = 7,
    Execute = 8,
    Server = 9,
    UltimateCombatAction = 10,
    ProcPassive = 11,
    ProcActiveTeleport = 12,
    ProcActiveStun = 13,
    Transition = 14,
    Menu = 15,
};

class LockPriorityExtensions {
public:
    static constexpr int PRIORITY_NONE = 0;
    static constexpr int COUNT = 16;

    /// The value of each kind, by its number.
    static const std::array<int, COUNT> PRIORITIES;

    /// An unknown kind is logged and counts as `PRIORITY_NONE`.
    static int ToInt(LockPriority kind);
    /// A request of value `tryPriority` passes a lock of value `currentPriority` when no lock is held or it is
    /// strictly greater.
    static bool Allowed(int tryPriority, int currentPriority) {
        return currentPriority == PRIORITY_NONE || currentPriority < tryPriority;
    }
};
